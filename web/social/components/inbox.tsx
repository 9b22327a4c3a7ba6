/** The social inbox: filters with counts, the conversation list, a thread with its reply box, and the details column. */
import { useMemo, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { CheckCircle2, Info, Sparkles } from 'lucide-react';
import { ListPage, type ListColumn } from '@zentrova-one/kit';
import { Button, PageHeader, cn, toast } from '@zentrova-one/ui';
import { useMembers, usePeople } from '../../app/members';
import { useActiveOrganisation } from '../../app/query';
import { socialApi } from '../api';
import { socialKeys } from '../keys';
import { initialsAvatar, relativeTime, socialPlatformMeta } from '../lib/format';
import {
  CONVERSATION_STATUSES, NO_FILTERS, REPLY_LIMIT, UNASSIGNED, aiReplyPrompt, aiReplyText, inboxCounts, messageAuthor, participantOf, rowSubject,
  shownConversations, statusLabel, type ConversationStatus, type InboxFilters,
} from '../lib/inbox';
import { hasSocialPermission } from '../lib/rights';
import { useSocialAccounts, useSocialMutation, useSocialPermissions } from '../queries';
import { usePermissions } from '../../app/permissions';
import type { SocialAccount, SocialConversation } from '../types';

export const INBOX_TEXT = {
  title: 'Social Inbox',
  subtitle: 'Manage comments, messages and mentions from all your social media channels in one place.',
  accounts: 'Accounts',
  allAccounts: 'All Accounts',
  status: 'Status',
  all: 'All',
  assignee: 'Assignee',
  everyone: 'Everyone',
  unassigned: 'Unassigned',
  search: 'Search conversations…',
  empty: 'No conversations match the current filters.',
  list: 'Conversations',
  loadingThread: 'Loading conversation…',
  choose: 'Select a conversation to view the thread.',
  conversation: 'Conversation',
  details: 'Details',
  resolve: 'Resolve',
  noMessages: 'No messages synced for this conversation yet.',
  replyPlaceholder: 'Type a response or use AI Assistant to generate one…',
  replyAs: (name: string) => `Reply as ${name}`,
  connectedAccount: 'connected account',
  counter: (n: number) => `${n}/${REPLY_LIMIT}`,
  ai: 'AI Assistant',
  send: 'Send Reply',
  sendResolve: 'Send & Resolve',
  aiUnavailable: 'AI assistant unavailable',
  assignToMe: 'Assign to me',
  userDetails: 'User Details',
  conversationDetails: 'Conversation Details',
  platform: 'Platform',
  account: 'Account',
  lastActivity: 'Last Activity',
  assignedTo: 'Assigned To',
  generate: 'Generate Reply',
  suggestionHint: 'Generate a reply suggestion based on the latest message.',
  markResolved: 'Mark Resolved',
  member: 'Member',
};

const SIDE_MEMBERS = 6;
const selectClass = 'h-8 rounded-md border border-border bg-surface px-2 text-sm text-text';
const STATUS_CLASS: Record<string, string> = {
  open: 'bg-primary/10 text-primary', assigned: 'bg-warning/15 text-warning', resolved: 'bg-success/15 text-success', escalated: 'bg-error/15 text-error',
};

const dateTime = (at: string) => new Date(at).toLocaleString(undefined, { day: 'numeric', month: 'short', year: 'numeric', hour: '2-digit', minute: '2-digit' });

function StatusPill({ status }: { status: string }) {
  return <span className={cn('rounded-full px-2 py-0.5 text-xs font-medium', STATUS_CLASS[status] ?? 'bg-border text-text-secondary')}>{statusLabel(status)}</span>;
}

function Avatar({ c }: { c: SocialConversation }) {
  const { initials, hue } = initialsAvatar(participantOf(c));
  const platform = socialPlatformMeta(c.provider);
  return (
    <span className="relative inline-flex size-9 shrink-0 items-center justify-center rounded-full text-xs font-semibold text-white" style={{ background: `hsl(${hue} 60% 50%)` }}>
      {initials}
      <span title={platform.label} className="absolute -right-1 -bottom-1 flex size-4 items-center justify-center rounded-full border border-surface text-[8px] text-white" style={{ backgroundColor: platform.color }}>
        {platform.label.charAt(0)}
      </span>
    </span>
  );
}

function SideFilter({ label, count, active, onClick }: { label: string; count: number; active: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onClick}
      className={cn('flex w-full items-center justify-between rounded-md px-2 py-1 text-left text-sm', active ? 'bg-primary/10 font-medium text-primary' : 'text-text-secondary hover:bg-border/50')}
    >
      <span className="truncate">{label}</span>
      <span className="text-xs">{count}</span>
    </button>
  );
}

/** The organisation's members as {user id, shown name}: first and last name, else e-mail, else "Member". */
function useInboxMembers() {
  const members = useMembers();
  const ids = useMemo(() => (members.data ?? []).map((m) => m.userId), [members.data]);
  const people = usePeople(ids);
  return useMemo(() => ({ list: ids.map((id) => ({ id, name: people.name(id) || INBOX_TEXT.member })), name: (id: string) => people.name(id) || INBOX_TEXT.member }), [ids, people]);
}

export function SocialInbox() {
  const permissions = useSocialPermissions();
  const me = usePermissions().user?.id ?? null;
  const mayReply = hasSocialPermission(permissions, 'social.inbox.reply');
  const mayAssign = hasSocialPermission(permissions, 'social.inbox.assign');
  const active = useActiveOrganisation().id !== null;
  const conversations = useQuery({ queryKey: socialKeys.inbox(), queryFn: () => socialApi.conversations(), enabled: active });
  const accounts = useSocialAccounts();
  const members = useInboxMembers();
  const [filters, setFilters] = useState<InboxFilters>(NO_FILTERS);
  const [chosen, setChosen] = useState<string | null>(null);
  const [showDetails, setShowDetails] = useState(false);

  const all = useMemo(() => conversations.data ?? [], [conversations.data]);
  const counts = useMemo(() => inboxCounts(all), [all]);
  const rows = useMemo(() => shownConversations(all, filters), [all, filters]);
  const accountList = accounts.data ?? [];
  const set = (patch: Partial<InboxFilters>) => setFilters((f) => ({ ...f, ...patch }));
  const toggleAccount = (id: string) => set({ accountId: filters.accountId === id ? null : id });

  const columns: ListColumn<SocialConversation>[] = [
    {
      key: 'conversation',
      header: INBOX_TEXT.list,
      cell: (c) => (
        <div className="flex items-start gap-3">
          <Avatar c={c} />
          <div className="min-w-0 flex-1">
            <div className="flex items-baseline justify-between gap-2">
              <span className="truncate font-medium">{participantOf(c)}</span>
              <span className="shrink-0 text-xs text-text-muted">{relativeTime(c.lastMessageAt)}</span>
            </div>
            <div className="flex items-center justify-between gap-2">
              <span className="truncate text-xs text-text-secondary">{rowSubject(c)}</span>
              <StatusPill status={c.status} />
            </div>
          </div>
        </div>
      ),
    },
  ];

  const toolbar = (
    <div className="mb-3 flex flex-wrap items-center gap-2">
      <input type="search" aria-label={INBOX_TEXT.search} placeholder={INBOX_TEXT.search} value={filters.search} onChange={(e) => set({ search: e.target.value })} className={cn(selectClass, 'w-56')} />
      <select aria-label={INBOX_TEXT.accounts} value={filters.accountId ?? ''} onChange={(e) => set({ accountId: e.target.value || null })} className={selectClass}>
        <option value="">{INBOX_TEXT.allAccounts}</option>
        {accountList.map((a) => <option key={a.id} value={a.id}>{socialPlatformMeta(a.provider).label}</option>)}
      </select>
      <select aria-label={INBOX_TEXT.status} value={filters.status ?? ''} onChange={(e) => set({ status: (e.target.value || null) as ConversationStatus | null })} className={selectClass}>
        <option value="">{INBOX_TEXT.all}</option>
        {CONVERSATION_STATUSES.map((s) => <option key={s} value={s}>{statusLabel(s)}</option>)}
      </select>
      <select aria-label={INBOX_TEXT.assignee} value={filters.assignee ?? ''} onChange={(e) => set({ assignee: e.target.value || null })} className={selectClass}>
        <option value="">{INBOX_TEXT.everyone}</option>
        <option value={UNASSIGNED}>{INBOX_TEXT.unassigned}</option>
        {members.list.map((m) => <option key={m.id} value={m.id}>{m.name}</option>)}
      </select>
    </div>
  );

  const thread = chosen ? all.find((c) => c.id === chosen) ?? null : null;

  return (
    <div className="flex flex-col gap-4">
      <PageHeader title={<div><h1 className="text-xl font-semibold">{INBOX_TEXT.title}</h1><p className="text-sm text-text-secondary">{INBOX_TEXT.subtitle}</p></div>} />
      <div className="flex gap-4">
        <aside aria-label="Inbox filters" className="hidden w-48 shrink-0 flex-col gap-4 lg:flex">
          <section>
            <h3 className="mb-1 px-2 text-xs font-semibold text-text-muted uppercase">{INBOX_TEXT.accounts}</h3>
            <SideFilter label={INBOX_TEXT.allAccounts} count={counts.total} active={filters.accountId === null} onClick={() => set({ accountId: null })} />
            {accountList.map((a: SocialAccount) => (
              <SideFilter key={a.id} label={socialPlatformMeta(a.provider).label} count={counts.byAccount.get(a.id) ?? 0} active={filters.accountId === a.id} onClick={() => toggleAccount(a.id)} />
            ))}
          </section>
          <section>
            <h3 className="mb-1 px-2 text-xs font-semibold text-text-muted uppercase">{INBOX_TEXT.status}</h3>
            <SideFilter label={INBOX_TEXT.all} count={counts.total} active={filters.status === null} onClick={() => set({ status: null })} />
            {CONVERSATION_STATUSES.map((s) => (
              <SideFilter key={s} label={statusLabel(s)} count={counts.byStatus[s]} active={filters.status === s} onClick={() => set({ status: s })} />
            ))}
          </section>
          <section>
            <h3 className="mb-1 px-2 text-xs font-semibold text-text-muted uppercase">{INBOX_TEXT.assignee}</h3>
            <SideFilter label={INBOX_TEXT.everyone} count={counts.total} active={filters.assignee === null} onClick={() => set({ assignee: null })} />
            <SideFilter label={INBOX_TEXT.unassigned} count={counts.unassigned} active={filters.assignee === UNASSIGNED} onClick={() => set({ assignee: UNASSIGNED })} />
            {members.list.slice(0, SIDE_MEMBERS).map((m) => (
              <SideFilter key={m.id} label={m.name} count={counts.byAssignee.get(m.id) ?? 0} active={filters.assignee === m.id} onClick={() => set({ assignee: m.id })} />
            ))}
          </section>
        </aside>
        <div className="min-w-0 flex-1">
          <ListPage
            rows={rows}
            columns={columns}
            rowKey={(c) => c.id}
            label={INBOX_TEXT.list}
            perPage={25}
            resetKey={filters}
            toolbar={toolbar}
            empty={<p className="py-8 text-center text-sm text-text-secondary">{INBOX_TEXT.empty}</p>}
            loading={conversations.isPending && active}
            error={conversations.isError ? { message: conversations.error.message, onRetry: () => void conversations.refetch() } : null}
            onRowClick={(c) => setChosen(c.id)}
            activeKey={chosen}
            aside={
              <section aria-label={INBOX_TEXT.conversation} className="flex w-[min(52rem,60%)] min-w-[22rem] shrink-0 flex-col gap-4 rounded-lg border border-border p-3 2xl:flex-row">
                {thread ? (
                  <Thread key={thread.id} summary={thread} mayReply={mayReply} mayAssign={mayAssign} me={me} members={members} showDetails={showDetails} onDetails={() => setShowDetails((s) => !s)} />
                ) : (
                  <p className="m-auto py-12 text-sm text-text-secondary">{INBOX_TEXT.choose}</p>
                )}
              </section>
            }
          />
        </div>
      </div>
    </div>
  );
}

interface ThreadProps {
  summary: SocialConversation;
  mayReply: boolean;
  mayAssign: boolean;
  me: string | null;
  members: ReturnType<typeof useInboxMembers>;
  showDetails: boolean;
  onDetails: () => void;
}

function Thread({ summary, mayReply, mayAssign, me, members, showDetails, onDetails }: ThreadProps) {
  const detail = useQuery({ queryKey: socialKeys.conversation(summary.id), queryFn: () => socialApi.conversation(summary.id) });
  const [text, setText] = useState('');
  const [suggestion, setSuggestion] = useState<string | null>(null);
  const [thinking, setThinking] = useState(false);
  const reply = useSocialMutation((body: string) => socialApi.replyConversation(summary.id, body));
  const setStatus = useSocialMutation((status: string) => socialApi.setConversationStatus(summary.id, status));
  const assign = useSocialMutation((assigneeId: string | null) => socialApi.assignConversation(summary.id, assigneeId));

  if (detail.isPending) return <p className="m-auto py-12 text-sm text-text-secondary">{INBOX_TEXT.loadingThread}</p>;
  const c: SocialConversation = detail.data ?? summary;
  const resolved = c.status === 'resolved';
  const accountName = c.account?.displayName?.trim() || INBOX_TEXT.connectedAccount;
  const blank = text.trim() === '';
  const busy = reply.isPending || setStatus.isPending;

  const askAi = async (): Promise<string | null> => {
    setThinking(true);
    try {
      const made = aiReplyText(await socialApi.aiAssist({ kind: 'inbox-reply', prompt: aiReplyPrompt(c), provider: c.provider }));
      if (made === null) toast.error(INBOX_TEXT.aiUnavailable);
      return made;
    } catch {
      toast.error(INBOX_TEXT.aiUnavailable);
      return null;
    } finally {
      setThinking(false);
    }
  };

  const send = async (andResolve: boolean) => {
    if (blank) return;
    try {
      await reply.mutateAsync(text);
    } catch {
      // The failure has been toasted; an unsent reply never resolves the conversation.
      return;
    }
    setText('');
    if (andResolve) setStatus.mutate('resolved');
  };

  const details = (
    <aside aria-label={INBOX_TEXT.details} className={cn('shrink-0 flex-col gap-4 text-sm 2xl:w-56', showDetails ? 'flex' : 'hidden 2xl:flex')}>
      <section>
        <h4 className="mb-1 font-semibold">{INBOX_TEXT.userDetails}</h4>
        <p>{participantOf(c)}</p>
        {c.participantHandle && <p className="text-text-secondary">{c.participantHandle}</p>}
      </section>
      <section>
        <h4 className="mb-1 font-semibold">{INBOX_TEXT.conversationDetails}</h4>
        <dl className="grid grid-cols-[auto_1fr] gap-x-2 gap-y-1">
          <dt className="text-text-secondary">{INBOX_TEXT.platform}</dt><dd>{socialPlatformMeta(c.provider).label}</dd>
          <dt className="text-text-secondary">{INBOX_TEXT.account}</dt><dd>{c.account?.displayName ?? '—'}</dd>
          <dt className="text-text-secondary">{INBOX_TEXT.lastActivity}</dt><dd>{dateTime(c.lastMessageAt)}</dd>
          <dt className="text-text-secondary">{INBOX_TEXT.status}</dt><dd><StatusPill status={c.status} /></dd>
          <dt className="text-text-secondary">{INBOX_TEXT.assignedTo}</dt>
          <dd>
            {mayAssign ? (
              <select aria-label={INBOX_TEXT.assignedTo} value={c.assigneeId ?? ''} disabled={assign.isPending} onChange={(e) => assign.mutate(e.target.value || null)} className={cn(selectClass, 'w-full')}>
                <option value="">{INBOX_TEXT.unassigned}</option>
                {members.list.map((m) => <option key={m.id} value={m.id}>{m.name}</option>)}
              </select>
            ) : c.assigneeId ? members.name(c.assigneeId) : '—'}
          </dd>
        </dl>
      </section>
      {mayReply && (
        <section className="rounded-md border border-border p-2">
          <h4 className="mb-1 flex items-center gap-1 font-semibold"><Sparkles aria-hidden className="size-3.5" />{INBOX_TEXT.ai}</h4>
          <p className="mb-2 text-text-secondary">{suggestion ?? INBOX_TEXT.suggestionHint}</p>
          <Button size="sm" variant="secondary" disabled={thinking} onClick={async () => { const s = await askAi(); if (s !== null) { setSuggestion(s); setText(s); } }}>{INBOX_TEXT.generate}</Button>
        </section>
      )}
      {!resolved && mayReply && <Button size="sm" variant="secondary" onClick={() => setStatus.mutate('resolved')}>{INBOX_TEXT.markResolved}</Button>}
    </aside>
  );

  return (
    <>
      <div className="flex min-w-0 flex-1 flex-col gap-3">
        <header className="flex items-center justify-between gap-2 border-b border-border pb-2">
          <div className="min-w-0">
            <h3 className="truncate font-semibold">{c.participantName?.trim() || c.participantHandle?.trim() || INBOX_TEXT.conversation}</h3>
            <p className="truncate text-xs text-text-secondary">{c.participantHandle?.trim() || c.providerThreadId}</p>
          </div>
          <div className="flex items-center gap-2">
            {mayAssign && !c.assigneeId && me && <Button size="sm" variant="ghost" onClick={() => assign.mutate(me)}>{INBOX_TEXT.assignToMe}</Button>}
            <Button size="icon" variant="ghost" className="size-8 2xl:hidden" aria-label={INBOX_TEXT.details} onClick={onDetails}><Info aria-hidden /></Button>
            {!resolved && mayReply && (
              <Button size="sm" variant="secondary" onClick={() => setStatus.mutate('resolved')}><CheckCircle2 aria-hidden className="size-4" />{INBOX_TEXT.resolve}</Button>
            )}
          </div>
        </header>
        <ol aria-label="Messages" className="flex max-h-96 flex-col gap-2 overflow-y-auto">
          {(c.messages ?? []).length === 0 && <li className="py-6 text-center text-sm text-text-secondary">{INBOX_TEXT.noMessages}</li>}
          {(c.messages ?? []).map((m) => (
            <li key={m.id} className={cn('max-w-[80%] rounded-lg px-3 py-2 text-sm', m.direction === 'outbound' ? 'self-end bg-primary/10' : 'self-start bg-border/50')}>
              <p className="text-xs font-medium">{messageAuthor(m, c)}</p>
              <p className="whitespace-pre-wrap">{m.body}</p>
              <p className="text-right text-[10px] text-text-muted">{relativeTime(m.sentAt)}</p>
            </li>
          ))}
        </ol>
        {mayReply && (
          <div className="flex flex-col gap-2 border-t border-border pt-2">
            <textarea
              aria-label={INBOX_TEXT.replyAs(accountName)}
              placeholder={INBOX_TEXT.replyPlaceholder}
              maxLength={REPLY_LIMIT}
              value={text}
              onChange={(e) => setText(e.target.value)}
              rows={3}
              className="rounded-md border border-border bg-surface p-2 text-sm text-text"
            />
            <div className="flex flex-wrap items-center justify-between gap-2 text-xs text-text-secondary">
              <span>{INBOX_TEXT.replyAs(accountName)}</span>
              <span>{INBOX_TEXT.counter(text.length)}</span>
            </div>
            <div className="flex flex-wrap gap-2">
              <Button size="sm" variant="secondary" disabled={thinking} onClick={async () => { const s = await askAi(); if (s !== null) setText(s); }}>
                <Sparkles aria-hidden className="size-4" />{INBOX_TEXT.ai}
              </Button>
              <span className="flex-1" />
              <Button size="sm" variant="secondary" disabled={blank || busy} onClick={() => void send(false)}>{INBOX_TEXT.send}</Button>
              <Button size="sm" disabled={blank || busy} onClick={() => void send(true)}>{INBOX_TEXT.sendResolve}</Button>
            </div>
          </div>
        )}
      </div>
      {details}
    </>
  );
}
