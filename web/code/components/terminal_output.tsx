// Rendered output of one run: styled spans as text nodes (never markup).
import { memo, useSyncExternalStore } from 'react';
import type { CodeOutputBuffers } from '../lib/output_buffers';
import type { TerminalSpan } from '../lib/terminal_text';

const styleOf = (s: TerminalSpan) => ({
  color: s.color, fontWeight: s.bold ? 600 : undefined, opacity: s.dim ? 0.6 : undefined, fontStyle: s.italic ? 'italic' : undefined, textDecoration: s.underline ? 'underline' : undefined,
});

const Spans = memo(function Spans({ spans }: { spans: readonly TerminalSpan[]; version: number }) {
  return <>{spans.map((s, i) => <span key={i} style={styleOf(s)}>{s.text}</span>)}</>;
});

export function TerminalOutput({ buffers, executionId, running }: { buffers: CodeOutputBuffers; executionId: string; running: boolean }) {
  useSyncExternalStore(buffers.subscribe, buffers.snapshot);
  const buffer = buffers.get(executionId);
  if (!buffer) return null;
  const finished = buffer.stream.finishedSpans;
  return (
    <pre className="whitespace-pre-wrap break-all font-mono text-xs leading-5 text-[#e5e7eb]" data-testid="terminal-output" data-execution={executionId}>
      <Spans spans={finished} version={buffer.version} />
      <Spans spans={buffer.stream.tail()} version={buffer.version} />
      {running && <span className="ml-0.5 inline-block h-3 w-1.5 animate-pulse bg-[#e5e7eb] align-middle" />}
    </pre>
  );
}
