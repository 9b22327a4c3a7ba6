// The "Comments" tab: the composer of a pending comment or suggestion, open suggestions and comment threads.
import { useState } from 'react';
import { Check, Trash2, X } from 'lucide-react';
import { Button, cn } from '@zentrova-one/ui';
import { codeThreads, openSuggestions, rangeLabel, type CodeReviewFilter, type LineRange } from '../lib/review';
import type { CodeComment, CodeSelectionRange, CodeSuggestion, CreateCodeCommentInput, CreateCodeSuggestionInput } from '../types';
import { CODE_REVIEW_TEXT as T } from './texts';

export interface CodePendingReview {
  mode: 'comment' | 'suggestion';
  path: string;
  range: CodeSelectionRange;
}

export interface CodeReviewPanelProps {
  comments: readonly CodeComment[];
  suggestions: readonly CodeSuggestion[];
  activePath: string | null;
  userId: string | undefined;
  canDecide: boolean;
  pending: CodePendingReview | null;
  onClearPending(): void;
  onReveal(path: string, line: number): void;
  resolve(comment: CodeComment): LineRange | null;
  anchorsFor(path: string, startLine: number, endLine: number): { anchorStart: string; anchorEnd: string } | null;
  nameOf(userId: string): string;
  createComment(input: CreateCodeCommentInput): Promise<unknown>;
  updateComment(commentId: string, status: 'open' | 'resolved'): void;
  deleteComment(commentId: string): void;
  createSuggestion(input: CreateCodeSuggestionInput): Promise<unknown>;
  acceptSuggestion(id: string): void;
  rejectSuggestion(id: string): void;
  creating: boolean;
}

const when = (iso: string) => new Date(iso).toLocaleString();

function Composer({ pending, props }: { pending: CodePendingReview; props: CodeReviewPanelProps }) {
  const [text, setText] = useState('');
  const comment = pending.mode === 'comment';
  const { path, range } = pending;
  const send = async () => {
    try {
      if (comment) {
        const anchors = props.anchorsFor(path, range.startLine, range.endLine);
        await props.createComment({ path, startLine: range.startLine, endLine: range.endLine, body: text.trim(), ...(anchors ?? {}) });
      } else {
        await props.createSuggestion({ path, startLine: range.startLine, endLine: range.endLine, proposedText: text, ...(range.selectedText ? { originalText: range.selectedText } : {}) });
      }
      setText('');
      props.onClearPending();
    } catch {
      // The mutation shows the error; the text stays for another try.
    }
  };
  return (
    <section className="border-b border-border p-3" data-testid="code-review-composer">
      <header className="mb-2 flex items-center justify-between text-xs font-medium text-text">
        <span>{`${comment ? T.commentOn : T.suggestTo} ${rangeLabel(path, range.startLine, range.endLine)}`}</span>
        <button type="button" aria-label={T.close} onClick={props.onClearPending}><X className="size-3.5" /></button>
      </header>
      {!comment && range.selectedText && <pre className="mb-2 whitespace-pre-wrap text-xs text-text-muted line-through">{range.selectedText}</pre>}
      <textarea autoFocus rows={3} className="w-full rounded border border-border bg-surface p-2 text-xs text-text" placeholder={comment ? T.commentPlaceholder : T.suggestPlaceholder} value={text} onChange={(e) => setText(e.target.value)} />
      <div className="mt-2 flex justify-end">
        <Button size="sm" disabled={!text.trim() || props.creating} onClick={() => void send()}>{comment ? T.comment : T.suggest}</Button>
      </div>
    </section>
  );
}

function Thread({ root, replies, props, replying, setReplying }: { root: CodeComment; replies: CodeComment[]; props: CodeReviewPanelProps; replying: boolean; setReplying(open: boolean): void }) {
  const [text, setText] = useState('');
  const line = props.resolve(root)?.startLine ?? root.startLine;
  const sendReply = async () => {
    try {
      await props.createComment({ path: root.path, startLine: root.startLine, endLine: root.endLine, body: text.trim(), parentId: root.id });
      setText('');
      setReplying(false);
    } catch {
      // Shown by the mutation.
    }
  };
  return (
    <li className="border-b border-border p-3 text-xs" data-testid="code-thread">
      <button type="button" className="mb-1 font-mono text-primary hover:underline" onClick={() => props.onReveal(root.path, line)}>
        {`${root.path}:${line}`}
        {root.status === 'resolved' && <Check className="ml-1 inline size-3" />}
      </button>
      <p className="whitespace-pre-wrap text-text">{root.body}</p>
      <p className="mt-0.5 text-text-muted">{`${props.nameOf(root.createdBy)} · ${when(root.createdAt)}`}</p>
      {replies.length > 0 && (
        <ul className="mt-2 space-y-2 border-l border-border pl-3">
          {replies.map((r) => (
            <li key={r.id}>
              <p className="whitespace-pre-wrap text-text">{r.body}</p>
              <p className="flex items-center gap-1 text-text-muted">
                {`${props.nameOf(r.createdBy)} · ${when(r.createdAt)}`}
                {r.createdBy === props.userId && <button type="button" aria-label={T.delete} onClick={() => props.deleteComment(r.id)}><Trash2 className="size-3" /></button>}
              </p>
            </li>
          ))}
        </ul>
      )}
      <div className="mt-2 flex items-center gap-2">
        <button type="button" className="text-text-secondary hover:text-text" onClick={() => setReplying(!replying)}>{T.reply}</button>
        <button type="button" className="text-text-secondary hover:text-text" onClick={() => props.updateComment(root.id, root.status === 'open' ? 'resolved' : 'open')}>
          {root.status === 'open' ? T.resolve : T.reopen}
        </button>
        {root.createdBy === props.userId && <button type="button" aria-label={T.delete} onClick={() => props.deleteComment(root.id)}><Trash2 className="size-3" /></button>}
      </div>
      {replying && (
        <div className="mt-2">
          <textarea autoFocus rows={2} className="w-full rounded border border-border bg-surface p-2 text-xs text-text" placeholder={T.replyPlaceholder} value={text} onChange={(e) => setText(e.target.value)} />
          <div className="mt-1 flex justify-end">
            <Button size="sm" disabled={!text.trim() || props.creating} onClick={() => void sendReply()}>{T.reply}</Button>
          </div>
        </div>
      )}
    </li>
  );
}

export function CodeReviewPanel(props: CodeReviewPanelProps) {
  const [filter, setFilter] = useState<CodeReviewFilter>('open');
  const [replyTo, setReplyTo] = useState<string | null>(null);
  const threads = codeThreads(props.comments, filter, props.activePath);
  const suggestions = openSuggestions(props.suggestions, filter);
  return (
    <div className="flex h-full flex-col overflow-auto" data-testid="code-review-panel">
      {props.pending && <Composer key={`${props.pending.mode}:${props.pending.path}:${props.pending.range.startLine}`} pending={props.pending} props={props} />}
      <div className="flex gap-1 p-2">
        {T.filters.map((f) => (
          <button key={f} type="button" aria-pressed={filter === f} className={cn('rounded-full px-2 py-0.5 text-xs', filter === f ? 'bg-primary text-white' : 'bg-surface-hover text-text-secondary')} onClick={() => setFilter(f)}>
            {f}
          </button>
        ))}
      </div>
      {suggestions.length > 0 && (
        <section className="border-b border-border">
          <h3 className="px-3 pt-2 text-[11px] font-semibold uppercase tracking-wide text-text-muted">{T.suggestions}</h3>
          <ul>
            {suggestions.map((s) => (
              <li key={s.id} className="p-3 text-xs" data-testid="code-suggestion">
                <button type="button" className="mb-1 font-mono text-primary hover:underline" onClick={() => props.onReveal(s.path, s.startLine)}>{rangeLabel(s.path, s.startLine, s.endLine)}</button>
                {s.originalText && <pre className="whitespace-pre-wrap text-text-muted line-through">{s.originalText}</pre>}
                <pre className="whitespace-pre-wrap text-text">{s.proposedText}</pre>
                <p className="mt-0.5 text-text-muted">{props.nameOf(s.createdBy)}</p>
                {props.canDecide && (
                  <div className="mt-1 flex gap-2">
                    <Button size="sm" onClick={() => props.acceptSuggestion(s.id)}>{T.accept}</Button>
                    <Button size="sm" variant="secondary" onClick={() => props.rejectSuggestion(s.id)}>{T.reject}</Button>
                  </div>
                )}
              </li>
            ))}
          </ul>
        </section>
      )}
      {threads.length === 0 ? (
        <p className="p-3 text-xs text-text-muted">{filter === 'open' ? T.noOpen : T.nothing}</p>
      ) : (
        <ul>
          {threads.map((t) => (
            <Thread key={t.root.id} root={t.root} replies={t.replies} props={props} replying={replyTo === t.root.id} setReplying={(open) => setReplyTo(open ? t.root.id : null)} />
          ))}
        </ul>
      )}
    </div>
  );
}
