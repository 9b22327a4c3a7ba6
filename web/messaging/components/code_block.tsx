/** The code block view, loaded on first use so the highlighter stays out of the first screen's bundle. */
import { lazy, Suspense } from 'react';
import type { CodeBlock } from '../lib/fences';
import { COLLAPSED_LINE_COUNT } from './code_block_text';

const LazyCodeBlockView = lazy(() => import('./code_block_view'));

export function CodeBlockView(props: CodeBlock) {
  return (
    <Suspense fallback={<CodeBlockPlaceholder code={props.code} />}>
      <LazyCodeBlockView {...props} />
    </Suspense>
  );
}

/** The plain code while the view loads, so the message does not jump. */
function CodeBlockPlaceholder({ code }: { code: string }) {
  return (
    <pre className="my-1 overflow-x-auto rounded-lg border border-border bg-surface-elevated px-3 py-2 font-mono text-xs leading-5 text-text">
      <code>{code.split('\n').slice(0, COLLAPSED_LINE_COUNT).join('\n')}</code>
    </pre>
  );
}
