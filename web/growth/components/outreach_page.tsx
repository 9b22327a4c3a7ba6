import { useEffect, useRef, useState, type ReactNode } from 'react';
import { keepPreviousData, useMutation, useQuery, useQueryClient, type UseQueryResult } from '@tanstack/react-query';
import { toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { useActiveOrganisation } from '../../app/query';
import { growthApi } from '../api';
import { GROWTH_POLL, growthKeys } from '../keys';
import { MISSING, growthDate, relativeTime } from '../lib/format';
import { intentBadge, statusBadge } from '../lib/values';
import type { OutreachMessage, OutreachReply, Paged, SuppressionEntry } from '../types';
import { StageBadge } from './badges';
import { GrowthLink } from './growth_link';
import { EmptyBlock, ErrorBlock, FieldLabel, GrowthBadge, GrowthButton, GrowthCard, GrowthDialog, GrowthPageHeader, GrowthTabs, LoadingBlock, SelectInput, TextArea, TextInput } from './ui_kit';

export const OUTREACH_TEXT = {
  title: 'Outreach',
  subtitle: 'AI-drafted messages — human approval by default.',
  sendAll: 'Send all approved',
  queuedAll: (n: number) => `${n} queued`,
  pendingTitle: 'Pending approval',
  pendingEmpty: 'Nothing pending — generate messages from company pages.',
  noEmail: 'no email',
  edit: 'Edit',
  approve: 'Approve',
  approved: 'Approved',
  send: 'Send',
  sent: 'Queued to send',
  allStatuses: 'All statuses',
  suppressionTitle: 'Suppression list — never emailed',
  suppressionEmpty: 'Suppression list is empty.',
  add: 'Add',
  suppressed: 'Suppressed',
  remove: 'Remove',
  editTitle: 'Edit message',
  subject: 'Subject',
  body: 'Body',
  cancel: 'Cancel',
  save: 'Save',
  saved: 'Saved',
  repliesTitle: 'Replies — AI classified',
  repliesEmpty: 'No replies yet.',
  simulateReply: 'Simulate reply',
  simulatorTitle: 'Simulate inbound reply (dev)',
  simulatorLabel: 'Reply body — will be classified by the reply-analysis worker',
  inject: 'Inject reply',
  injected: 'Simulated reply injected — classification queued',
};

/** The simulator's quick texts; the first is also its starting text. */
export const QUICK_REPLIES = ["I'd like to see a demo next week.", 'Please remove me from your list.', 'Not right now — check back next quarter.', 'Tell me more about pricing.'] as const;
/** The statuses of a message that went out, to which a reply can be simulated. */
const ANSWERABLE = new Set(['SENT', 'DELIVERED', 'OPENED']);

export const MESSAGE_STATUSES = ['DRAFT', 'PENDING_APPROVAL', 'APPROVED', 'QUEUED', 'SENT', 'DELIVERED', 'OPENED', 'REPLIED', 'BOUNCED', 'FAILED'] as const;
const PAGE_SIZE = 25;

type Tab = 'queue' | 'all' | 'replies' | 'suppression';

const errorToast = (e: unknown) => toast.error(humanizeError(e));

/**
 * A write after which every cached query is read again: approving, sending and editing change
 * counters, the campaign pages and the company pages alike.
 */
function useWriteRefreshingAll<V, R>(fn: (vars: V) => Promise<R>) {
  const client = useQueryClient();
  return useMutation({ mutationFn: fn, meta: { suppressErrorToast: true }, onSuccess: () => client.invalidateQueries() });
}

function Table({ head, children }: { head: string[]; children: ReactNode }) {
  return (
    <div className="overflow-x-auto">
      <table className="w-full text-left text-sm">
        <thead className="text-xs text-text-secondary uppercase">
          <tr>
            {head.map((h, i) => (
              <th key={`${h}-${i}`} className="px-2 py-1 font-medium">
                {h}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>{children}</tbody>
      </table>
    </div>
  );
}

const Cell = ({ children, title }: { children: ReactNode; title?: string }) => (
  <td className="px-2 py-1 align-top" title={title}>
    {children}
  </td>
);

function Status({ status }: { status: string }) {
  const b = statusBadge(status);
  return <GrowthBadge tone={b.tone}>{b.label}</GrowthBadge>;
}

const cut = (text: string, n = 60) => (text.length > n ? `${text.slice(0, n - 1)}…` : text);

/**
 * The suppression list is not polled, but the server adds to it when it classifies a reply as an
 * unsubscribe: a newly classified unsubscribe among the replies reads it again.
 */
function useSuppressionFollowsUnsubscribes(replies: Paged<OutreachReply> | undefined) {
  const client = useQueryClient();
  const seen = useRef<number | null>(null);
  const unsubscribes = replies?.items.filter((r) => r.intent === 'UNSUBSCRIBE').length ?? null;
  useEffect(() => {
    if (unsubscribes === null) return;
    if (seen.current !== null && unsubscribes > seen.current) void client.invalidateQueries({ queryKey: growthKeys.suppression() });
    seen.current = unsubscribes;
  }, [client, unsubscribes]);
}

/** The outreach screen: the approval queue, the mail log, the classified replies and the suppression list. */
export function GrowthOutreach() {
  const active = useActiveOrganisation().id !== null;
  const [tab, setTab] = useState<Tab>('queue');
  const [status, setStatus] = useState('');
  const [editing, setEditing] = useState<OutreachMessage | null>(null);
  const [answering, setAnswering] = useState<OutreachMessage | null>(null);
  const pending = useQuery({
    queryKey: growthKeys.messagesPending(), queryFn: () => growthApi.messages({ status: 'PENDING_APPROVAL', pageSize: 50 }), enabled: active, refetchInterval: GROWTH_POLL.messagesPending,
  });
  const all = useQuery({
    queryKey: growthKeys.messages(status, 1), queryFn: () => growthApi.messages({ status, page: 1, pageSize: PAGE_SIZE }), enabled: active && tab === 'all',
    refetchInterval: GROWTH_POLL.messages, placeholderData: keepPreviousData,
  });
  const replies = useQuery({ queryKey: growthKeys.replies(), queryFn: () => growthApi.replies({ pageSize: PAGE_SIZE }), enabled: active, refetchInterval: GROWTH_POLL.replies });
  const suppression = useQuery({ queryKey: growthKeys.suppression(), queryFn: growthApi.suppression, enabled: active });
  useSuppressionFollowsUnsubscribes(replies.data);
  const sendAll = useWriteRefreshingAll(() => growthApi.sendApproved());

  return (
    <div>
      <GrowthPageHeader
        title={OUTREACH_TEXT.title}
        subtitle={OUTREACH_TEXT.subtitle}
        actions={
          <GrowthButton tone="success" disabled={sendAll.isPending} onClick={() => sendAll.mutate(undefined, { onSuccess: (r) => toast.success(OUTREACH_TEXT.queuedAll(r.queued)), onError: errorToast })}>
            {OUTREACH_TEXT.sendAll}
          </GrowthButton>
        }
      />
      <GrowthTabs<Tab>
        active={tab}
        onChange={setTab}
        tabs={[
          { id: 'queue', label: 'Approval queue', count: pending.data?.total ?? 0 },
          { id: 'all', label: 'All messages' },
          { id: 'replies', label: 'Replies', count: replies.data?.total ?? 0 },
          { id: 'suppression', label: 'Suppression', count: suppression.data?.length ?? 0 },
        ]}
      />
      {tab === 'queue' && (
        <GrowthCard title={OUTREACH_TEXT.pendingTitle}>
          {pending.isPending ? (
            <LoadingBlock />
          ) : pending.isError ? (
            <ErrorBlock error={pending.error} onRetry={() => void pending.refetch()} />
          ) : pending.data.items.length === 0 ? (
            <EmptyBlock title={OUTREACH_TEXT.pendingEmpty} />
          ) : (
            <Table head={['Company', 'To', 'Subject', 'Status', 'Created', '']}>
              {pending.data.items.map((m) => (
                <PendingRow key={m.id} message={m} onEdit={() => setEditing(m)} />
              ))}
            </Table>
          )}
        </GrowthCard>
      )}
      {tab === 'all' && (
        <GrowthCard
          actions={
            <SelectInput aria-label="Status" value={status} onChange={(e) => setStatus(e.target.value)}>
              <option value="">{OUTREACH_TEXT.allStatuses}</option>
              {MESSAGE_STATUSES.map((s) => (
                <option key={s} value={s}>
                  {s}
                </option>
              ))}
            </SelectInput>
          }
          title="All messages"
        >
          {all.isPending ? (
            <LoadingBlock />
          ) : all.isError ? (
            <ErrorBlock error={all.error} onRetry={() => void all.refetch()} />
          ) : (
            <Table head={['Company', 'To', 'Subject', 'Status', 'Sent', '']}>
              {all.data.items.map((m) => (
                <tr key={m.id} className="border-t border-border">
                  <Cell>
                    <span className="flex flex-wrap items-center gap-1">
                      <GrowthLink to={`/companies/${m.companyId}`} className="text-primary hover:underline">
                        {m.company?.name ?? MISSING}
                      </GrowthLink>
                      {m.company && <StageBadge stage={m.company.stage} />}
                    </span>
                  </Cell>
                  <Cell>{m.contact?.email ?? MISSING}</Cell>
                  <Cell title={m.subject}>{cut(m.subject)}</Cell>
                  <Cell>
                    <Status status={m.status} />
                  </Cell>
                  <Cell>{growthDate(m.sentAt)}</Cell>
                  <Cell>
                    {ANSWERABLE.has(m.status) && (
                      <GrowthButton tone="ghost" onClick={() => setAnswering(m)}>
                        {OUTREACH_TEXT.simulateReply}
                      </GrowthButton>
                    )}
                    {(m.status === 'PENDING_APPROVAL' || m.status === 'DRAFT') && (
                      <GrowthButton tone="ghost" onClick={() => setEditing(m)}>
                        {OUTREACH_TEXT.edit}
                      </GrowthButton>
                    )}
                  </Cell>
                </tr>
              ))}
            </Table>
          )}
        </GrowthCard>
      )}
      {tab === 'replies' && <RepliesList list={replies} />}
      {tab === 'suppression' && <SuppressionList list={suppression} />}
      {editing && <EditMessage message={editing} onClose={() => setEditing(null)} />}
      {answering && <ReplySimulator message={answering} onClose={() => setAnswering(null)} />}
    </div>
  );
}

function PendingRow({ message: m, onEdit }: { message: OutreachMessage; onEdit: () => void }) {
  const approve = useWriteRefreshingAll(() => growthApi.approveMessage(m.id));
  const send = useWriteRefreshingAll(() => growthApi.sendMessage(m.id));
  const [refusal, setRefusal] = useState<string | null>(null);
  const busy = approve.isPending || send.isPending;
  return (
    <tr className="border-t border-border" data-testid={`pending-${m.id}`}>
      <Cell>
        <GrowthLink to={`/companies/${m.companyId}`} className="text-primary hover:underline">
          {m.company?.name ?? MISSING}
        </GrowthLink>
      </Cell>
      <Cell>
        <span className="block">{m.contact?.name || MISSING}</span>
        <span className="block text-xs text-text-secondary">{m.contact?.email || OUTREACH_TEXT.noEmail}</span>
      </Cell>
      <Cell title={m.subject}>{cut(m.subject)}</Cell>
      <Cell>
        <Status status={m.status} />
        {refusal && (
          <p role="alert" className="mt-1 text-xs text-error">
            {refusal}
          </p>
        )}
      </Cell>
      <Cell>{relativeTime(m.createdAt)}</Cell>
      <Cell>
        <span className="flex gap-1">
          <GrowthButton tone="ghost" onClick={onEdit}>
            {OUTREACH_TEXT.edit}
          </GrowthButton>
          <GrowthButton tone="success" disabled={busy} onClick={() => approve.mutate(undefined, { onSuccess: () => toast.success(OUTREACH_TEXT.approved), onError: errorToast })}>
            {OUTREACH_TEXT.approve}
          </GrowthButton>
          <GrowthButton
            disabled={busy || !m.contact?.email}
            onClick={() =>
              send.mutate(undefined, {
                onSuccess: () => {
                  setRefusal(null);
                  toast.success(OUTREACH_TEXT.sent);
                },
                // The server sends nothing unapproved: its reason stays on the row.
                onError: (e) => {
                  setRefusal(humanizeError(e));
                  errorToast(e);
                },
              })
            }
          >
            {OUTREACH_TEXT.send}
          </GrowthButton>
        </span>
      </Cell>
    </tr>
  );
}

function SuppressionList({ list }: { list: UseQueryResult<SuppressionEntry[]> }) {
  const client = useQueryClient();
  const [email, setEmail] = useState('');
  const add = useMutation({ mutationFn: (address: string) => growthApi.addSuppression({ email: address, reason: 'manual' }), meta: { suppressErrorToast: true }, onSuccess: () => client.invalidateQueries({ queryKey: growthKeys.suppression() }) });
  const remove = useMutation({ mutationFn: growthApi.removeSuppression, meta: { suppressErrorToast: true }, onSuccess: () => client.invalidateQueries({ queryKey: growthKeys.suppression() }) });
  return (
    <GrowthCard title={OUTREACH_TEXT.suppressionTitle}>
      <form
        className="mb-3 flex gap-2"
        onSubmit={(e) => {
          e.preventDefault();
          add.mutate(email.trim(), {
            onSuccess: () => {
              toast.success(OUTREACH_TEXT.suppressed);
              setEmail('');
            },
            onError: errorToast,
          });
        }}
      >
        <TextInput aria-label="Email to suppress" placeholder="someone@example.com" value={email} onChange={(e) => setEmail(e.target.value)} className="flex-1" />
        <GrowthButton type="submit" disabled={!email.includes('@') || add.isPending}>
          {OUTREACH_TEXT.add}
        </GrowthButton>
      </form>
      {list.isPending ? (
        <LoadingBlock />
      ) : list.isError ? (
        <ErrorBlock error={list.error} onRetry={() => void list.refetch()} />
      ) : list.data.length === 0 ? (
        <p className="text-sm text-text-secondary">{OUTREACH_TEXT.suppressionEmpty}</p>
      ) : (
        <Table head={['Email', 'Reason', 'Source', 'Added', '']}>
          {list.data.map((s) => (
            <tr key={s.id} className="border-t border-border">
              <Cell>{s.email}</Cell>
              <Cell>{s.reason ?? MISSING}</Cell>
              <Cell>{s.source ?? MISSING}</Cell>
              <Cell>{growthDate(s.createdAt)}</Cell>
              <Cell>
                <GrowthButton tone="ghost" disabled={remove.isPending} onClick={() => remove.mutate(s.email, { onError: errorToast })}>
                  {OUTREACH_TEXT.remove}
                </GrowthButton>
              </Cell>
            </tr>
          ))}
        </Table>
      )}
    </GrowthCard>
  );
}

function EditMessage({ message, onClose }: { message: OutreachMessage; onClose: () => void }) {
  const [subject, setSubject] = useState(message.subject);
  const [body, setBody] = useState(message.body);
  const save = useWriteRefreshingAll((draft: { subject: string; body: string }) => growthApi.updateMessage(message.id, draft));
  return (
    <GrowthDialog open onClose={onClose} title={OUTREACH_TEXT.editTitle} wide>
      <form
        className="flex flex-col gap-3"
        onSubmit={(e) => {
          e.preventDefault();
          save.mutate(
            { subject, body },
            {
              onSuccess: () => {
                toast.success(OUTREACH_TEXT.saved);
                onClose();
              },
              onError: errorToast,
            },
          );
        }}
      >
        <FieldLabel label={OUTREACH_TEXT.subject}>
          <TextInput value={subject} onChange={(e) => setSubject(e.target.value)} />
        </FieldLabel>
        <FieldLabel label={OUTREACH_TEXT.body}>
          <TextArea rows={10} value={body} onChange={(e) => setBody(e.target.value)} />
        </FieldLabel>
        <div className="flex justify-end gap-2">
          <GrowthButton type="button" tone="ghost" onClick={onClose}>
            {OUTREACH_TEXT.cancel}
          </GrowthButton>
          <GrowthButton type="submit" disabled={save.isPending}>
            {OUTREACH_TEXT.save}
          </GrowthButton>
        </div>
      </form>
    </GrowthDialog>
  );
}

function Intent({ reply }: { reply: OutreachReply }) {
  const b = intentBadge(reply.intent, reply.intentConfidence);
  return <GrowthBadge tone={b.tone}>{b.label}</GrowthBadge>;
}

function RepliesList({ list }: { list: UseQueryResult<Paged<OutreachReply>> }) {
  return (
    <GrowthCard title={OUTREACH_TEXT.repliesTitle}>
      {list.isPending ? (
        <LoadingBlock />
      ) : list.isError ? (
        <ErrorBlock error={list.error} onRetry={() => void list.refetch()} />
      ) : list.data.items.length === 0 ? (
        <EmptyBlock title={OUTREACH_TEXT.repliesEmpty} />
      ) : (
        <Table head={['Company', 'From', 'Reply', 'Intent', 'Next action', 'Received']}>
          {list.data.items.map((r) => (
            <tr key={r.id} className="border-t border-border" data-testid={`reply-${r.id}`}>
              <Cell>
                {r.company ? (
                  <span className="flex flex-wrap items-center gap-1">
                    <GrowthLink to={`/companies/${r.company.id}`} className="text-primary hover:underline">
                      {r.company.name}
                    </GrowthLink>
                    <StageBadge stage={r.company.stage} />
                  </span>
                ) : (
                  MISSING
                )}
              </Cell>
              <Cell>{r.contact?.name || r.contact?.email || MISSING}</Cell>
              <Cell title={r.body}>{cut(r.body, 80)}</Cell>
              <Cell>
                <Intent reply={r} />
              </Cell>
              <Cell>{r.suggestedNextAction || MISSING}</Cell>
              <Cell>{relativeTime(r.receivedAt)}</Cell>
            </tr>
          ))}
        </Table>
      )}
    </GrowthCard>
  );
}

/** A development tool: injects a reply to a sent message as if it had arrived, so the server classifies it. */
function ReplySimulator({ message, onClose }: { message: OutreachMessage; onClose: () => void }) {
  const client = useQueryClient();
  const [body, setBody] = useState<string>(QUICK_REPLIES[0]);
  const inject = useMutation({
    mutationFn: (text: string) => growthApi.simulateReply({ messageId: message.id, body: text }),
    meta: { suppressErrorToast: true },
    onSuccess: () => client.invalidateQueries({ queryKey: growthKeys.replies() }),
  });
  return (
    <GrowthDialog open onClose={onClose} title={OUTREACH_TEXT.simulatorTitle}>
      <form
        className="flex flex-col gap-3"
        onSubmit={(e) => {
          e.preventDefault();
          inject.mutate(body, {
            onSuccess: () => {
              toast.success(OUTREACH_TEXT.injected);
              onClose();
            },
            onError: errorToast,
          });
        }}
      >
        <FieldLabel label={OUTREACH_TEXT.simulatorLabel}>
          <TextArea rows={5} value={body} onChange={(e) => setBody(e.target.value)} />
        </FieldLabel>
        <div className="flex flex-wrap gap-1">
          {QUICK_REPLIES.map((text) => (
            <GrowthButton key={text} type="button" tone="secondary" onClick={() => setBody(text)}>
              {text}
            </GrowthButton>
          ))}
        </div>
        <div className="flex justify-end gap-2">
          <GrowthButton type="button" tone="ghost" onClick={onClose}>
            {OUTREACH_TEXT.cancel}
          </GrowthButton>
          <GrowthButton type="submit" disabled={inject.isPending || !body.trim()}>
            {OUTREACH_TEXT.inject}
          </GrowthButton>
        </div>
      </form>
    </GrowthDialog>
  );
}
