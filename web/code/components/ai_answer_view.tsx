// An AI answer as paragraphs and code blocks: every piece is a text node, so markup in an answer shows as text.
import { splitAnswer } from '../lib/ai_answer';

export function AiAnswerView({ answer }: { answer: string }) {
  return (
    <div className="flex flex-col gap-2 text-xs" data-testid="ai-answer">
      {splitAnswer(answer).map((piece, i) =>
        piece.kind === 'code'
          ? <pre key={i} className="overflow-x-auto rounded bg-surface-muted p-2 font-mono text-[11px]">{piece.text}</pre>
          : <p key={i} className="whitespace-pre-wrap">{piece.text}</p>,
      )}
    </div>
  );
}

export function ContextFiles({ files, onOpen }: { files: string[]; onOpen(path: string): void }) {
  if (files.length === 0) return null;
  return (
    <div className="flex flex-col gap-1 text-xs">
      <p className="font-semibold text-text-muted">Context</p>
      <div className="flex flex-wrap gap-1">
        {files.map((f) => <button key={f} type="button" className="rounded border border-border px-1.5 py-0.5 font-mono text-[11px] hover:bg-surface-hover" onClick={() => onOpen(f)}>{f}</button>)}
      </div>
    </div>
  );
}
