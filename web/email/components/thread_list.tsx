// The thread list of a folder, a label or a search: pages of 50, selection and bulk actions, stars,
// snoozing and labels; the draft rows of Drafts and Scheduled.
import { useQueryClient } from '@tanstack/react-query';
import { AlarmClock, Archive, Mail, MailOpen, Paperclip, Star, Tag, Trash2 } from 'lucide-react';
import { useMemo, useState, type FormEvent, type MouseEvent } from 'react';
import { Button, cn } from '@zentrova-one/ui';
import { emailApi } from '../api';
import { emailKeys } from '../keys';
import type { BulkAction } from '../lib/bulk';
import { sendersText, threadDateText } from '../lib/format';
import { SNOOZE_CHOICES, snoozeInstant } from '../lib/snooze';
import { refreshLists, useBulkAction, useDraftRows, useLabels, useStarThread, useThreadPages } from '../queries';
import type { EmailDraft, EmailThread, Mailbox } from '../types';

export const THREAD_LIST_TEXT = {
  selectAll: 'Select all',
  refresh: 'Refresh',
  nextPage: 'Next page',
  snoozeTomorrow: 'Snooze until tomorrow',
  snoozeUntil: 'Snooze until:',
  cancel: 'Cancel',
  loading: 'Loading mail…',
  failed: "Couldn't load mail — check the mailbox connection.",
  nothing: 'Nothing here yet',
  noSubject: '(no subject)',
  noRecipient: '(no recipient)',
  labelAs: 'Label as',
  newLabel: 'New label…',
  noLabels: 'No labels yet',
} as const;

const BULK_BUTTONS: Array<[string, BulkAction]> = [
  ['Archive', 'archive'], ['Report spam', 'spam'], ['Delete', 'trash'], ['Mark as read', 'read'], ['Mark as unread', 'unread'],
];

export interface ThreadListProps {
  mailbox: Mailbox;
  folder: string;
  labelId: string | null;
  search: string;
  onOpenThread(threadId: string): void;
  onOpenDraft(draft: EmailDraft): void;
  onCompose(): void;
  emptyText?: string;
}

export function ThreadList({ mailbox, folder, labelId, search, onOpenThread, onOpenDraft, emptyText }: ThreadListProps) {
  const draftFolder = !search && !labelId && (folder === 'drafts' || folder === 'scheduled');
  if (draftFolder) return <DraftRows folder={folder} mailbox={mailbox} onOpenDraft={onOpenDraft} />;
  return <Threads mailbox={mailbox} folder={folder} labelId={labelId} search={search} onOpenThread={onOpenThread} emptyText={emptyText} />;
}

function DraftRows({ folder, mailbox, onOpenDraft }: { folder: string; mailbox: Mailbox; onOpenDraft(d: EmailDraft): void }) {
  const rows = useDraftRows(folder, mailbox.id, true);
  if (rows.isLoading) return <p className="p-6 text-sm text-text-muted">{THREAD_LIST_TEXT.loading}</p>;
  if (rows.isError) return <p className="p-6 text-sm text-destructive">{THREAD_LIST_TEXT.failed}</p>;
  if (!rows.data?.length) return <p className="p-6 text-sm text-text-muted">{`No ${folder} yet.`}</p>;
  return (
    <ul aria-label={folder === 'scheduled' ? 'Scheduled' : 'Drafts'}>
      {rows.data.map((d) => (
        <li key={d.id}>
          <button type="button" onClick={() => onOpenDraft(d)} className="flex w-full items-center gap-3 border-b border-border px-4 py-2 text-left text-sm hover:bg-border/30">
            <span className="rounded bg-amber-100 px-2 text-xs font-semibold text-amber-800">{folder === 'scheduled' ? 'Scheduled' : 'Draft'}</span>
            <span className="w-56 truncate">{d.to.map((a) => a.address).join(', ') || THREAD_LIST_TEXT.noRecipient}</span>
            <span className="flex-1 truncate">{d.subject || THREAD_LIST_TEXT.noSubject}</span>
            <span className="text-xs text-text-muted">{d.scheduledAt ? `Sends ${threadDateText(d.scheduledAt)}` : threadDateText(d.updatedAt)}</span>
          </button>
        </li>
      ))}
    </ul>
  );
}

function Threads({ mailbox, folder, labelId, search, onOpenThread, emptyText }: Omit<ThreadListProps, 'onOpenDraft' | 'onCompose'>) {
  const client = useQueryClient();
  const pages = useThreadPages(mailbox.id, folder, labelId, search);
  const bulk = useBulkAction();
  const star = useStarThread();
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const [snoozing, setSnoozing] = useState<string[] | null>(null);
  const threads = useMemo(() => pages.data?.pages.flatMap((p) => p.threads) ?? [], [pages.data]);
  const allSelected = threads.length > 0 && threads.every((t) => selected.has(t.id));

  const runBulk = (action: BulkAction, ids: string[]) => {
    setSelected(new Set());
    bulk.mutate({ action, threadIds: ids });
  };
  const toggle = (id: string) => setSelected((s) => {
    const next = new Set(s);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    return next;
  });
  const snooze = async (days: number) => {
    const ids = snoozing ?? [];
    const until = snoozeInstant(days);
    for (const id of ids) await emailApi.snoozeThread(id, until).catch(() => undefined);
    setSnoozing(null);
    setSelected(new Set());
    refreshLists(client);
  };

  let body;
  if (pages.isLoading) body = <p className="p-6 text-sm text-text-muted">{THREAD_LIST_TEXT.loading}</p>;
  else if (pages.isError) body = <p className="p-6 text-sm text-destructive">{THREAD_LIST_TEXT.failed}</p>;
  else if (threads.length === 0) body = <p className="p-6 text-sm text-text-muted">{emptyText ?? (search ? `No results for "${search}"` : THREAD_LIST_TEXT.nothing)}</p>;
  else {
    body = (
      <ul aria-label="Threads">
        {threads.map((t) => (
          <ThreadRow
            key={t.id}
            thread={t}
            mailboxId={mailbox.id}
            selected={selected.has(t.id)}
            selection={[...selected]}
            onToggle={() => toggle(t.id)}
            onOpen={() => onOpenThread(t.id)}
            onStar={() => star.mutate({ threadId: t.id, starred: !t.isStarred })}
            onAction={(action) => runBulk(action, [t.id])}
            onSnooze={() => setSnoozing([t.id])}
          />
        ))}
      </ul>
    );
  }

  return (
    <div className="flex min-h-0 flex-col">
      <div role="toolbar" aria-label="Thread actions" className="flex flex-wrap items-center gap-1 border-b border-border px-2 py-1">
        <Button variant="ghost" size="sm" onClick={() => setSelected(allSelected ? new Set() : new Set(threads.map((t) => t.id)))}>{THREAD_LIST_TEXT.selectAll}</Button>
        <Button variant="ghost" size="sm" onClick={() => void pages.refetch()}>{THREAD_LIST_TEXT.refresh}</Button>
        {selected.size > 0 && BULK_BUTTONS.map(([label, action]) => (
          <Button key={action} variant="ghost" size="sm" onClick={() => runBulk(action, [...selected])}>{label}</Button>
        ))}
        <Button variant="ghost" size="sm" disabled={selected.size === 0} onClick={() => setSnoozing([...selected])}>{THREAD_LIST_TEXT.snoozeTomorrow}</Button>
        {pages.hasNextPage && (
          <span className="ml-auto flex items-center gap-2 text-xs text-text-muted">
            {`${threads.length}+`}
            <Button variant="secondary" size="sm" disabled={pages.isFetchingNextPage} onClick={() => void pages.fetchNextPage()}>{THREAD_LIST_TEXT.nextPage}</Button>
          </span>
        )}
      </div>
      {snoozing && (
        <div role="group" aria-label="Snooze" className="flex items-center gap-2 border-b border-border bg-amber-50 px-3 py-2 text-sm">
          {THREAD_LIST_TEXT.snoozeUntil}
          {SNOOZE_CHOICES.map((c) => <Button key={c.days} size="sm" variant="secondary" onClick={() => void snooze(c.days)}>{c.label}</Button>)}
          <Button size="sm" variant="ghost" onClick={() => setSnoozing(null)}>{THREAD_LIST_TEXT.cancel}</Button>
        </div>
      )}
      {body}
    </div>
  );
}

interface ThreadRowProps {
  thread: EmailThread;
  mailboxId: string;
  selected: boolean;
  selection: string[];
  onToggle(): void;
  onOpen(): void;
  onStar(): void;
  onAction(action: BulkAction): void;
  onSnooze(): void;
}

function ThreadRow({ thread: t, mailboxId, selected, selection, onToggle, onOpen, onStar, onAction, onSnooze }: ThreadRowProps) {
  const [hover, setHover] = useState(false);
  const [labelMenu, setLabelMenu] = useState(false);
  const stop = (fn: () => void) => (e: MouseEvent) => {
    e.stopPropagation();
    fn();
  };
  return (
    <li
      aria-label={t.subject || THREAD_LIST_TEXT.noSubject}
      onMouseEnter={() => setHover(true)}
      onMouseLeave={() => { setHover(false); setLabelMenu(false); }}
      onClick={onOpen}
      className={cn('relative flex h-11 cursor-pointer items-center gap-2 border-b border-border px-3 text-sm hover:shadow-sm', !t.isRead && 'bg-primary/5')}
    >
      <input type="checkbox" aria-label="Select" checked={selected} onClick={(e) => e.stopPropagation()} onChange={onToggle} />
      <button type="button" aria-label={t.isStarred ? 'Starred' : 'Not starred'} title={t.isStarred ? 'Starred' : 'Not starred'} onClick={stop(onStar)}>
        <Star className={cn('size-4', t.isStarred ? 'fill-amber-400 text-amber-500' : 'text-text-muted')} />
      </button>
      {t.isImportant && <span aria-label="Important" title="Important" className="text-amber-600">›</span>}
      <span className={cn('w-48 shrink-0 truncate', !t.isRead && 'font-semibold')}>
        {sendersText(t.senders)}{t.messageCount > 1 && <span className="ml-1 text-xs text-text-muted">{`(${t.messageCount})`}</span>}
      </span>
      <span className="min-w-0 flex-1 truncate">
        <span className={cn(!t.isRead && 'font-semibold')}>{t.subject || THREAD_LIST_TEXT.noSubject}</span>
        <span className="text-text-muted">{` — ${t.snippet}`}</span>
      </span>
      {hover ? (
        <span className="flex items-center gap-1">
          <RowButton label="Archive" onClick={stop(() => onAction('archive'))}><Archive className="size-4" /></RowButton>
          <RowButton label="Delete" onClick={stop(() => onAction('trash'))}><Trash2 className="size-4" /></RowButton>
          {t.isRead
            ? <RowButton label="Mark as unread" onClick={stop(() => onAction('unread'))}><Mail className="size-4" /></RowButton>
            : <RowButton label="Mark as read" onClick={stop(() => onAction('read'))}><MailOpen className="size-4" /></RowButton>}
          <RowButton label="Snooze" onClick={stop(onSnooze)}><AlarmClock className="size-4" /></RowButton>
          <RowButton label="Labels" onClick={stop(() => setLabelMenu((v) => !v))}><Tag className="size-4" /></RowButton>
        </span>
      ) : (
        <span className="flex items-center gap-2 text-xs text-text-muted">
          {t.hasAttachments && <Paperclip aria-label="Has attachments" className="size-3" />}
          {t.snoozedUntil && <AlarmClock aria-label="Snoozed" className="size-3" />}
          <time dateTime={t.lastMessageAt}>{threadDateText(t.lastMessageAt)}</time>
        </span>
      )}
      {labelMenu && <LabelMenu mailboxId={mailboxId} threadIds={selection.length ? selection : [t.id]} onDone={() => setLabelMenu(false)} />}
    </li>
  );
}

function RowButton({ label, onClick, children }: { label: string; onClick(e: MouseEvent): void; children: React.ReactNode }) {
  return <button type="button" aria-label={label} title={label} onClick={onClick} className="rounded p-1 hover:bg-border/60">{children}</button>;
}

function LabelMenu({ mailboxId, threadIds, onDone }: { mailboxId: string; threadIds: string[]; onDone(): void }) {
  const client = useQueryClient();
  const labels = useLabels(mailboxId);
  const [name, setName] = useState('');
  const own = (labels.data ?? []).filter((l) => !l.role);
  const done = () => {
    refreshLists(client);
    onDone();
  };
  const apply = async (labelId: string) => {
    await emailApi.applyLabels(threadIds, [labelId]).catch(() => undefined);
    done();
  };
  const create = async (event: FormEvent) => {
    event.preventDefault();
    if (!name.trim()) return;
    const label = await emailApi.createLabel(mailboxId, name.trim()).catch(() => null);
    if (label) await emailApi.applyLabels(threadIds, [label.id]).catch(() => undefined);
    void client.invalidateQueries({ queryKey: emailKeys.labels() });
    done();
  };
  return (
    <div role="menu" aria-label={THREAD_LIST_TEXT.labelAs} onClick={(e) => e.stopPropagation()} className="absolute top-10 right-2 z-20 grid w-56 gap-1 rounded border border-border bg-surface p-2 shadow-lg">
      <span className="text-xs font-semibold text-text-muted">{THREAD_LIST_TEXT.labelAs}</span>
      {own.length === 0 && <span className="text-xs text-text-muted">{THREAD_LIST_TEXT.noLabels}</span>}
      {own.map((l) => <button key={l.id} type="button" role="menuitem" className="rounded px-2 py-1 text-left text-sm hover:bg-border/50" onClick={() => void apply(l.id)}>{l.name}</button>)}
      <form onSubmit={create}>
        <input aria-label={THREAD_LIST_TEXT.newLabel} placeholder={THREAD_LIST_TEXT.newLabel} value={name} onChange={(e) => setName(e.target.value)} className="h-8 w-full rounded border border-border px-2 text-sm" />
      </form>
    </div>
  );
}
