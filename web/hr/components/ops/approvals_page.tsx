import { useMemo, useState } from 'react';
import { Check, Eye, MessageSquare, X } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import { Badge, Button, EmptyState } from '@zentrova-one/ui';
import { DAY_MS, DetailPanel, ListPage, StatTile, fullName, readInstant, type ListColumn } from '@zentrova-one/kit';
import type { ApprovalInstance } from '../../types';
import { useApprovalInbox, useApprovalInstance, useApprovalInstances, useApprovalWorkflows, useDecideApprovalInstance } from '../../queries';
import { ApprovalWorkflowList } from './workflows';
import {
  NO_FILTERS, currentStepText, decisionBody, dueNote, dueOf, entityTypeLabel, entityTypesOf, filterRequests, requestId, requestTitle, statusText, statusTone, stepState,
  type RequestFilters, type StepFilter,
} from '../../lib/ops/approvals';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';
const TONE = { success: 'success', error: 'error', muted: 'secondary', warning: 'warning' } as const;
const when = (iso: string | null | undefined) => (iso ? new Date(iso).toLocaleString([], { dateStyle: 'medium', timeStyle: 'short' }) : '—');
const day = (iso: string | null | undefined) => (iso ? new Date(iso).toLocaleDateString([], { dateStyle: 'medium' }) : '—');
const StatusPill = ({ status }: { status: string | null | undefined }) => <Badge variant={TONE[statusTone(status)]}>{statusText(status)}</Badge>;
const HIDDEN_CONTEXT = new Set(['attachments', 'title', 'subject', 'employeeName']);
const contextLabel = (key: string) => key.split(/(?=[A-Z])|_/).filter(Boolean).map((w) => w.charAt(0).toUpperCase() + w.slice(1)).join(' ');

type Tab = 'inbox' | 'all' | 'workflows';

/** Approvals: the member's inbox, every request, and an instance's drawer with its decision. */
export function ApprovalsPage() {
  const { can } = usePermissions();
  const allowed = can('hrms.approval.view');
  const inbox = useApprovalInbox(allowed);
  const instances = useApprovalInstances({}, allowed);
  const [tab, setTab] = useState<Tab>('inbox');
  const [filters, setFilters] = useState<RequestFilters>(NO_FILTERS);
  const [openId, setOpenId] = useState<string | null>(null);
  const workflows = useApprovalWorkflows(allowed);
  const manage = can('hrms.approval.manage');
  const decide = useDecideApprovalInstance();
  const mine = useMemo(() => inbox.data ?? [], [inbox.data]);
  const all = useMemo(() => instances.data ?? [], [instances.data]);
  const inInbox = useMemo(() => new Set(mine.map((i) => i.id)), [mine]);
  const source = tab === 'inbox' ? mine : all;
  const rows = useMemo(() => filterRequests(source, filters), [source, filters]);
  const types = useMemo(() => entityTypesOf(all.map((i) => i.entityType)), [all]);

  if (!allowed) return <EmptyState title="You don't have access to approvals" description="Approval workflows require the hrms.approval.view permission." />;

  const now = Date.now();
  const approved = all.filter((i) => i.status === 'approved').length;
  const thisWeek = all.filter((i) => (readInstant(i.createdAt)?.getTime() ?? 0) >= now - 7 * DAY_MS).length;
  const set = (patch: Partial<RequestFilters>) => setFilters((f) => ({ ...f, ...patch }));
  const filtered = JSON.stringify(filters) !== JSON.stringify(NO_FILTERS);
  const failed = inbox.isError ? inbox.error : instances.isError ? instances.error : null;

  const columns: ListColumn<ApprovalInstance>[] = [
    { key: 'id', header: 'Request ID', cell: (i) => <span className="font-mono text-xs">{requestId(i)}</span> },
    { key: 'title', header: 'Title', cell: (i) => <div><p className="font-medium">{requestTitle(i)}</p><p className="text-xs text-text-secondary">{i.workflow?.name}</p></div> },
    { key: 'type', header: 'Entity Type', cell: (i) => entityTypeLabel(i.entityType) },
    { key: 'employee', header: 'Employee', cell: (i) => fullName(i.requesterEmployee) || '—' },
    { key: 'step', header: 'Current Step', cell: (i) => currentStepText(i) },
    { key: 'submitted', header: 'Submitted On', cell: (i) => day(i.createdAt) },
    { key: 'due', header: 'Due Date', cell: (i) => { const d = dueOf(i); return <span className={d.overdue ? 'text-error' : undefined}>{d.due ? d.due.toLocaleDateString([], { dateStyle: 'medium' }) : '—'}</span>; } },
    { key: 'status', header: 'Status', cell: (i) => <StatusPill status={i.status} /> },
    {
      key: 'actions', header: <span className="sr-only">Request actions</span>, cell: (i) => (
        <div className="flex gap-1" aria-label="Request actions" onClick={(e) => e.stopPropagation()}>
          <Button variant="ghost" size="sm" onClick={() => setOpenId(i.id)}><Eye aria-hidden /> View details</Button>
          {inInbox.has(i.id) && i.status === 'pending' && (
            <>
              <Button variant="ghost" size="sm" disabled={decide.isPending} onClick={() => decide.mutate({ id: i.id, body: decisionBody('approve') })}><Check aria-hidden /> Approve</Button>
              <Button variant="ghost" size="sm" disabled={decide.isPending} onClick={() => decide.mutate({ id: i.id, body: decisionBody('reject') })}><X aria-hidden /> Reject</Button>
            </>
          )}
        </div>
      ),
    },
  ];

  const empty = filtered
    ? <EmptyState title="No requests" description="No requests match the current filters." />
    : tab === 'inbox'
      ? <EmptyState title="Inbox zero" description="Nothing is waiting for your approval." />
      : <EmptyState title="No requests" description="Approval requests show up here." />;

  return (
    <div className="flex flex-col gap-4" data-testid="approvals-page">
      <header>
        <h2 className="text-xl font-semibold">Approvals</h2>
        <p className="text-sm text-text-secondary">Configure workflows and manage approvals across HR processes.</p>
        <p className="text-xs text-text-muted">Structured approvals. Faster decisions. Smoother operations.</p>
      </header>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-5">
        <StatTile label="My Pending" value={mine.length} note={mine.length === 0 ? 'Inbox zero' : 'Needs your decision'} />
        <StatTile label="Total Requests" value={all.length} note={thisWeek > 0 ? `+${thisWeek} this week` : undefined} />
        <StatTile label="Approved" value={approved} note={`${all.length ? Math.round((approved / all.length) * 100) : 0}% of total`} />
        <StatTile label="Rejected" value={all.filter((i) => i.status === 'rejected').length} />
        <StatTile label="In Progress" value={all.filter((i) => i.status === 'pending' && i.currentStep > 0).length} note="Past first step" />
      </div>
      <div role="tablist" className="flex gap-1 border-b border-border">
        {([['inbox', `My Inbox (${mine.length})`], ['all', 'All Requests'], ['workflows', 'Workflow Definitions']] as const).map(([id, label]) => (
          <button key={id} role="tab" type="button" aria-selected={tab === id} onClick={() => setTab(id)} className={`-mb-px border-b-2 px-3 py-1.5 text-sm ${tab === id ? 'border-primary font-medium' : 'border-transparent text-text-secondary'}`}>
            {label}
          </button>
        ))}
      </div>
      {tab !== 'workflows' && (
      <ListPage
        rows={rows}
        columns={columns}
        rowKey={(i) => i.id}
        label="Approval requests"
        summary="dash"
        perPageOptions={[10, 25, 50]}
        resetKey={[filters, tab]}
        loading={inbox.isPending || instances.isPending}
        error={failed ? { message: humanizeError(failed), onRetry: () => { void inbox.refetch(); void instances.refetch(); } } : null}
        onRowClick={(i) => setOpenId((id) => (id === i.id ? null : i.id))}
        activeKey={openId}
        empty={empty}
        toolbar={
          <div className="mb-3 flex flex-wrap gap-2">
            <input className={`${field} min-w-64`} placeholder="Search ID, employee, title…" value={filters.search} onChange={(e) => set({ search: e.target.value })} />
            <select className={field} aria-label="Entity type" value={filters.entityType} onChange={(e) => set({ entityType: e.target.value })}>
              <option value="">All Entity Types</option>
              {types.map((t) => <option key={t} value={t}>{entityTypeLabel(t)}</option>)}
            </select>
            <select className={field} aria-label="Status" value={filters.status} onChange={(e) => set({ status: e.target.value })}>
              <option value="">All Statuses</option>
              {['pending', 'approved', 'rejected', 'cancelled'].map((s) => <option key={s} value={s}>{s.charAt(0).toUpperCase() + s.slice(1)}</option>)}
            </select>
            <select className={field} aria-label="Date Range" value={filters.days} onChange={(e) => set({ days: Number(e.target.value) })}>
              <option value={0}>Date Range</option>
              {[7, 30, 90].map((d) => <option key={d} value={d}>{`Last ${d} days`}</option>)}
            </select>
            <select className={field} aria-label="More Filters" value={filters.step} onChange={(e) => set({ step: e.target.value as StepFilter })}>
              <option value="any">Any step</option>
              <option value="first">Awaiting first approver</option>
              <option value="final">Awaiting final approver</option>
            </select>
          </div>
        }
        aside={openId ? <ApprovalInstanceDrawer id={openId} decidable={inInbox.has(openId)} onClose={() => setOpenId(null)} /> : undefined}
      />
      )}
      {workflows.isError ? <p role="alert" className="text-sm text-error">{humanizeError(workflows.error)}</p> : <ApprovalWorkflowList workflows={workflows.data ?? []} manage={manage} />}
    </div>
  );
}

/** One instance: details, its history step by step, the notes, and the decision when it awaits the member. */
export function ApprovalInstanceDrawer({ id, decidable, onClose }: { id: string; decidable: boolean; onClose: () => void }) {
  const one = useApprovalInstance(id);
  const decide = useDecideApprovalInstance();
  const [note, setNote] = useState('');
  const [tab, setTab] = useState<string | undefined>(undefined);
  const i = one.data;
  if (!i) {
    const content = one.isError ? <p className="text-sm text-error">Couldn&apos;t load this approval.</p> : <p className="text-sm text-text-muted">…</p>;
    return <DetailPanel title="Request" onClose={onClose} tabs={[{ id: 'details', label: 'Details', content }]} />;
  }
  const steps = i.workflow?.steps ?? [];
  const noted = (i.actions ?? []).filter((a) => a.note);
  const due = dueOf(i);
  const facts = Object.entries(i.context ?? {}).filter(([k, v]) => !HIDDEN_CONTEXT.has(k) && v !== null && v !== undefined && v !== '').slice(0, 10);
  const send = (decision: 'approve' | 'reject') => decide.mutate({ id, body: decisionBody(decision, note) }, { onSuccess: () => setNote('') });
  const rows: Array<[string, string]> = [
    ['Title', requestTitle(i)],
    ['Entity Type', entityTypeLabel(i.entityType)],
    ['Employee', i.requesterEmployee ? `${fullName(i.requesterEmployee)}${i.requesterEmployee.workEmail ? ` · ${i.requesterEmployee.workEmail}` : ''}` : '—'],
    ...facts.map(([k, v]) => [contextLabel(k), typeof v === 'object' ? JSON.stringify(v) : String(v)] as [string, string]),
    ['Workflow', i.workflow?.name ?? '—'],
    ['Current Step', currentStepText(i)],
    ['Submitted On', when(i.createdAt)],
    ['Due Date', `${due.due ? due.due.toLocaleDateString([], { dateStyle: 'medium' }) : '—'}${i.status === 'pending' && due.daysLeft !== null ? ` ${dueNote(due.daysLeft)}` : ''}`],
    ['Status', statusText(i.status)],
    ...(i.decidedAt ? [['Decided On', when(i.decidedAt)] as [string, string]] : []),
  ];
  const approverOf = (s: (typeof steps)[number]) => (s.approverKind === 'manager' ? "Requester's manager" : `${s.approverKind}${s.approverRef ? ` · ${s.approverRef}` : ''}`);
  return (
    <DetailPanel
      key={tab ?? 'start'}
      title={requestId(i)}
      statusLabel={<StatusPill status={i.status} />}
      onClose={onClose}
      initialTab={tab}
      tabs={[
        {
          id: 'details', label: 'Details', content: (
            <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1 text-sm">
              {rows.map(([k, v]) => [<dt key={`${k}-k`} className="text-text-secondary">{k}</dt>, <dd key={`${k}-v`}>{v}</dd>])}
            </dl>
          ),
        },
        {
          id: 'history', label: 'Approval History', content: (
            <div className="flex flex-col gap-2 text-sm">
              <p className="font-medium">Workflow — {i.workflow?.name ?? '—'}</p>
              <ol className="flex flex-col gap-1">
                {steps.map((s, n) => {
                  const state = stepState(i, n);
                  return (
                    <li key={s.id ?? n} className="flex items-center justify-between gap-2" data-testid="approval-step">
                      <span>{n + 1}. {s.label} <span className="text-text-secondary">({approverOf(s)})</span></span>
                      {state === 'approve' || state === 'reject' ? <StatusPill status={state === 'approve' ? 'approved' : 'rejected'} /> : <span className="text-xs text-text-muted">{state}</span>}
                    </li>
                  );
                })}
              </ol>
              {(i.actions ?? []).map((a) => <p key={a.id} className="text-xs text-text-secondary">step {a.stepOrder + 1} · {day(a.createdAt)}{a.note ? ` — ${a.note}` : ''}</p>)}
            </div>
          ),
        },
        {
          id: 'comments', label: `Comments (${noted.length})`, content: noted.length === 0 ? <p className="text-sm text-text-muted">No comments on this request.</p> : (
            <ul className="flex flex-col gap-2 text-sm">
              {noted.map((a) => <li key={a.id}><p className="text-xs text-text-secondary">Step {a.stepOrder + 1} · {a.decision} · {day(a.createdAt)}</p><p>{a.note}</p></li>)}
            </ul>
          ),
        },
      ]}
      actions={undefined}
      subtitle={decidable && i.status === 'pending' ? (
        <span className="mt-2 flex flex-col gap-2">
          <textarea aria-label="Note (optional — shared as a comment)" placeholder="Note (optional — shared as a comment)" className="rounded-md border border-border bg-surface p-2 text-sm" value={note} onChange={(e) => setNote(e.target.value)} />
          <span className="flex gap-2">
            <Button size="sm" variant="destructive" disabled={decide.isPending} onClick={() => send('reject')}><X aria-hidden /> Reject</Button>
            <Button size="sm" variant="secondary" onClick={() => setTab('comments')}><MessageSquare aria-hidden /> Request Info</Button>
            <Button size="sm" disabled={decide.isPending} onClick={() => send('approve')}><Check aria-hidden /> Approve</Button>
          </span>
          {decide.isError && <span role="alert" className="text-sm text-error">{humanizeError(decide.error)}</span>}
        </span>
      ) : undefined}
    />
  );
}
