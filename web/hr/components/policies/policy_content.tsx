import type { ReactNode } from 'react';
import { openExternalUrl } from '../../../app/bridge';
import { cn } from '@zentrova-one/ui';
import { isPlainBody, parsePolicy, type Align, type Run } from '../../lib/policies/content';

const ALIGN: Record<Align, string> = { left: 'text-left', center: 'text-center', right: 'text-right', justify: 'text-justify' };

function RunView({ run }: { run: Run }) {
  let node: ReactNode = run.text;
  if (run.strike) node = <s>{node}</s>;
  if (run.underline) node = <u>{node}</u>;
  if (run.italic) node = <i>{node}</i>;
  if (run.bold) node = <b>{node}</b>;
  if (run.color) node = <span style={{ color: run.color }}>{node}</span>;
  if (run.link) {
    const href = run.link;
    node = (
      <a
        href={href}
        className="text-primary underline"
        onClick={(e) => {
          // Links leave through the system's opener; the page itself never navigates.
          e.preventDefault();
          void openExternalUrl(href);
        }}
      >
        {node}
      </a>
    );
  }
  return <>{node}</>;
}

const Runs = ({ runs }: { runs: readonly Run[] }) => (
  <>
    {runs.map((r, i) => (
      <RunView key={i} run={r} />
    ))}
  </>
);

/** A policy body as the reader sees it: its blocks, or plain text with its line breaks. */
export function PolicyContent({ body, className }: { body: string | null | undefined; className?: string }) {
  if (isPlainBody(body)) return <div className={cn('text-sm whitespace-pre-wrap text-text', className)}>{body}</div>;
  return (
    <div className={cn('space-y-3 text-sm whitespace-pre-wrap text-text', className)} data-testid="policy-content">
      {parsePolicy(body).map((block, i) => {
        switch (block.type) {
          case 'divider':
            return <hr key={i} className="border-border" />;
          case 'h2':
            return <h2 key={i} className={cn('text-lg font-semibold', ALIGN[block.align])}><Runs runs={block.runs} /></h2>;
          case 'h3':
            return <h3 key={i} className={cn('text-base font-semibold', ALIGN[block.align])}><Runs runs={block.runs} /></h3>;
          case 'quote':
            return <blockquote key={i} className={cn('border-l-4 border-border pl-3 text-text-secondary italic', ALIGN[block.align])}><Runs runs={block.runs} /></blockquote>;
          case 'paragraph':
            return <p key={i} className={ALIGN[block.align]}><Runs runs={block.runs} /></p>;
          case 'list': {
            const List = block.ordered ? 'ol' : 'ul';
            return (
              <List key={i} className={cn('space-y-1 pl-6', block.ordered ? 'list-decimal' : 'list-disc')}>
                {block.items.map((item, j) => <li key={j}><Runs runs={item} /></li>)}
              </List>
            );
          }
          case 'table':
            return (
              <table key={i} className="w-full border-collapse text-left text-sm">
                <tbody>
                  {block.rows.map((row, j) => (
                    <tr key={j}>
                      {row.map((cell, k) => {
                        const Cell = cell.head ? 'th' : 'td';
                        return <Cell key={k} className={cn('border border-border px-2 py-1', cell.head && 'bg-surface font-semibold')}><Runs runs={cell.runs} /></Cell>;
                      })}
                    </tr>
                  ))}
                </tbody>
              </table>
            );
        }
      })}
    </div>
  );
}
