import { useMemo, useState, type ReactNode } from 'react';
import { Eye, Plus, ShieldCheck, UserCheck, XCircle } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, statusBadgeLook } from '@zentrova-one/ui';
import { DetailPanel, ListPage, StatTile, formatCalendarDate, fullName, type ListColumn } from '@zentrova-one/kit';
import type { HrCase } from '../../types';
import { useAssignHrCase, useCloseHrCase, useCommentHrCase, useEmployees, useFileHrCase, useHrCase, useHrCases, useMyEmployee, useResolveHrCase, useUpdateHrCaseStatus } from '../../queries';
import {
  CASE_STATUSES, NO_CASE_FILTERS, caseCounters, caseStatusLabel, caseTypeLabel, caseTypesOf, daysNote, expectedResolution, filterCases, isFinished, onTab, priorityTone,
  statusLabelOf, tabsFor, type CaseFilters, type CaseTab,
} from '../../lib/ops/cases';
import { CaseReports } from './cases_reports';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';
const TONE_CLASS = { error: 'text-error', warning: 'text-warning', success: 'text-success' } as const;
const when = (iso: string | null | undefined) => (iso ? new Date(iso).toLocaleString([], { dateStyle: 'medium', timeStyle: 'short' }) : '—');

/** Employee relations: figures, the case list on its tabs and filters, the case panel and the filing dialog. */
export function CasesPage() {
  const { can } = usePermissions();
  const hr = can('hrms.relations.view') || can('hrms.relations.manage');
  const manage = can('hrms.relations.manage');
  const cases = useHrCases();
  const me = useMyEmployee();
  const myId = me.data?.id ?? null;
  const tabs = tabsFor(hr);
  const [tab, setTab] = useState<CaseTab>(tabs[0]!.id);
  const [filters, setFilters] = useState<CaseFilters>(NO_CASE_FILTERS);
  const [openId, setOpenId] = useState<string | null>(null);
  const [filing, setFiling] = useState<null | { anonymous: boolean }>(null);
  const close = useCloseHrCase();
  const assign = useAssignHrCase();
  const rows = useMemo(() => cases.data ?? [], [cases.data]);
  const shown = useMemo(() => filterCases(rows.filter((c) => onTab(c, tab, myId)), filters), [rows, tab, myId, filters]);
  const counters = caseCounters(rows);
  const set = (patch: Partial<CaseFilters>) => setFilters((f) => ({ ...f, ...patch }));

  const columns: ListColumn<HrCase>[] = [
    { key: 'ref', header: 'Case ID', cell: (c) => <span className="font-mono text-xs">{c.caseRef}</span> },
    { key: 'title', header: 'Title', cell: (c) => <div><p className="font-medium">{c.subject}</p><p className="line-clamp-1 text-xs text-text-secondary">{c.description}</p></div> },
    { key: 'type', header: 'Type', cell: (c) => caseTypeLabel(c.type) },
    { key: 'by', header: 'Raised By', cell: (c) => (c.isAnonymous && !c.reporter ? <span><ShieldCheck className="inline size-3.5" aria-hidden /> Anonymous</span> : fullName(c.reporter) || '—') },
    { key: 'department', header: 'Department', cell: (c) => c.employee?.department?.name ?? '—' },
    { key: 'priority', header: 'Priority', cell: (c) => <span className={TONE_CLASS[priorityTone(c.priority)]}>{caseTypeLabel(c.priority)}</span> },
    { key: 'status', header: 'Status', cell: (c) => <Badge variant={statusBadgeLook(c.status).variant}>{caseStatusLabel(c)}</Badge> },
    { key: 'raised', header: 'Raised On', cell: (c) => formatCalendarDate(c.createdAt.slice(0, 10)) },
    {
      key: 'actions', header: <span className="sr-only">Case actions</span>, cell: (c) => (
        <div className="flex gap-1" aria-label="Case actions" onClick={(e) => e.stopPropagation()}>
          <Button variant="ghost" size="sm" onClick={() => setOpenId(c.id)}><Eye aria-hidden /> View details</Button>
          {manage && !c.assigneeEmployeeId && myId && (
            <Button variant="ghost" size="sm" onClick={() => assign.mutate({ id: c.id, body: { assigneeEmployeeId: myId } })}><UserCheck aria-hidden /> Assign to me</Button>
          )}
          {manage && c.status !== 'closed' && <Button variant="ghost" size="sm" onClick={() => close.mutate(c.id)}><XCircle aria-hidden /> Close case</Button>}
        </div>
      ),
    },
  ];

  const emptyText = rows.length === 0 ? (hr ? 'Grievances, disciplinary matters, and investigations appear here.' : 'Concerns you raise appear here — confidential to you and HR.') : 'No cases match the current filters.';

  return (
    <div className="flex flex-col gap-4" data-testid="relations-page">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 className="text-xl font-semibold">Relations</h2>
          <p className="text-sm text-text-secondary">Employee relations and case management. A safe and fair workplace for everyone.</p>
          <p className="text-xs text-text-muted">Listen. Support. Resolve. A respectful workplace for all.</p>
        </div>
        <div className="flex gap-2">
          <Button variant="secondary" onClick={() => setFiling({ anonymous: true })}><ShieldCheck aria-hidden /> Anonymous Concern</Button>
          <Button onClick={() => setFiling({ anonymous: false })}><Plus aria-hidden /> Raise a Concern</Button>
        </div>
      </header>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-5">
        <StatTile label="Total Cases" value={counters.total} note={`+${counters.thisMonth} this month`} />
        <StatTile label="Open Cases" value={counters.open} note="Awaiting triage" />
        <StatTile label="Under Investigation" value={counters.investigating} />
        <StatTile label="Resolved" value={counters.resolved} note={`${counters.resolvedShare}% of cases`} />
        <StatTile label="Overdue" value={counters.overdue} note={counters.overdue > 0 ? '> 14 days old' : undefined} />
      </div>
      <div role="tablist" className="flex gap-1 border-b border-border">
        {tabs.map((t) => (
          <button key={t.id} role="tab" type="button" aria-selected={tab === t.id} onClick={() => setTab(t.id)} className={`-mb-px border-b-2 px-3 py-1.5 text-sm ${tab === t.id ? 'border-primary font-medium' : 'border-transparent text-text-secondary'}`}>
            {t.label}
          </button>
        ))}
      </div>
      {tab !== 'reports' && (
        <ListPage
          rows={shown}
          columns={columns}
          rowKey={(c) => c.id}
          label="Cases"
          summary="dash"
          perPageOptions={[10, 25, 50]}
          resetKey={[filters, tab]}
          loading={cases.isPending || me.isPending}
          error={cases.isError ? { message: humanizeError(cases.error), onRetry: () => void cases.refetch() } : null}
          onRowClick={(c) => setOpenId((id) => (id === c.id ? null : c.id))}
          activeKey={openId}
          empty={<EmptyState title="No cases" description={emptyText} />}
          toolbar={
            <div className="mb-3 flex flex-wrap gap-2">
              <input className={`${field} min-w-64`} placeholder="Search by title, ID or employee…" value={filters.search} onChange={(e) => set({ search: e.target.value })} />
              <select className={field} aria-label="Type" value={filters.type} onChange={(e) => set({ type: e.target.value })}>
                <option value="">All Types</option>
                {caseTypesOf(rows).map((t) => <option key={t} value={t}>{caseTypeLabel(t)}</option>)}
              </select>
              <select className={field} aria-label="Status" value={filters.status} onChange={(e) => set({ status: e.target.value })}>
                <option value="">All Statuses</option>
                {CASE_STATUSES.map((s) => <option key={s} value={s}>{statusLabelOf(s)}</option>)}
              </select>
              <select className={field} aria-label="Priority" value={filters.priority} onChange={(e) => set({ priority: e.target.value })}>
                <option value="">All Priorities</option>
                {['low', 'medium', 'high', 'urgent'].map((p) => <option key={p} value={p}>{caseTypeLabel(p)}</option>)}
              </select>
              <select className={field} aria-label="Date Range" value={filters.days} onChange={(e) => set({ days: Number(e.target.value) })}>
                <option value={0}>Date Range</option>
                {[7, 30, 90].map((d) => <option key={d} value={d}>{`Last ${d} days`}</option>)}
              </select>
              <select className={field} aria-label="More Filters" value={filters.anonymity} onChange={(e) => set({ anonymity: e.target.value as CaseFilters['anonymity'] })}>
                <option value="all">All cases</option>
                <option value="anonymous">Anonymous only</option>
                <option value="named">Named only</option>
              </select>
            </div>
          }
          aside={openId ? <CasePanel id={openId} hr={hr} manage={manage} onClose={() => setOpenId(null)} /> : undefined}
        />
      )}
      <CaseReports rows={rows} onViewAll={() => setTab('reports')} />
      {filing && <FilingDialog anonymous={filing.anonymous} hr={hr} onClose={() => setFiling(null)} />}
    </div>
  );
}

function FilingDialog({ anonymous, hr, onClose }: { anonymous: boolean; hr: boolean; onClose: () => void }) {
  const file = useFileHrCase();
  const employees = useEmployees({}, hr);
  const [form, setForm] = useState({ type: 'grievance', priority: 'medium', employeeId: '', subject: '', description: '', isAnonymous: anonymous });
  const ready = form.subject.trim() !== '' && form.description.trim() !== '';
  const submit = () =>
    file.mutate(
      { type: form.type, subject: form.subject.trim(), description: form.description.trim(), isAnonymous: form.isAnonymous, priority: form.priority, ...(form.employeeId ? { employeeId: form.employeeId } : {}) },
      { onSuccess: onClose },
    );
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{form.isAnonymous ? 'Anonymous concern' : 'Raise a concern'}</DialogTitle>
          <DialogDescription>Confidential — only HR can see your case. Anonymous filing hides your name from the case record.</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <label className="flex flex-col gap-1 text-sm">Type
            <select className={field} value={form.type} onChange={(e) => setForm({ ...form, type: e.target.value })}>
              <option value="grievance">Grievance</option>
              <option value="general">General concern</option>
            </select>
          </label>
          <label className="flex flex-col gap-1 text-sm">Priority
            <select className={field} value={form.priority} onChange={(e) => setForm({ ...form, priority: e.target.value })}>
              {['low', 'medium', 'high', 'urgent'].map((p) => <option key={p} value={p}>{caseTypeLabel(p)}</option>)}
            </select>
          </label>
          {hr && (
            <label className="flex flex-col gap-1 text-sm">Regarding employee
              <select className={field} value={form.employeeId} onChange={(e) => setForm({ ...form, employeeId: e.target.value })}>
                <option value="">Myself</option>
                {(employees.data ?? []).map((e) => <option key={e.id} value={e.id}>{fullName(e)}</option>)}
              </select>
            </label>
          )}
          <label className="flex flex-col gap-1 text-sm">Subject *
            <input className={field} value={form.subject} onChange={(e) => setForm({ ...form, subject: e.target.value })} />
          </label>
          <label className="flex flex-col gap-1 text-sm">Details *
            <textarea className="min-h-24 rounded-md border border-border bg-surface p-2 text-sm" value={form.description} onChange={(e) => setForm({ ...form, description: e.target.value })} />
          </label>
          <label className="flex items-center gap-2 text-sm">
            <input type="checkbox" checked={form.isAnonymous} onChange={(e) => setForm({ ...form, isAnonymous: e.target.checked })} /> File anonymously
          </label>
          {file.isError && <p role="alert" className="text-sm text-error">{humanizeError(file.error)}</p>}
          <Button disabled={!ready || file.isPending} onClick={submit}>Submit confidentially</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function CasePanel({ id, hr, manage, onClose }: { id: string; hr: boolean; manage: boolean; onClose: () => void }) {
  const one = useHrCase(id);
  const comment = useCommentHrCase();
  const status = useUpdateHrCaseStatus();
  const resolve = useResolveHrCase();
  const close = useCloseHrCase();
  const [text, setText] = useState('');
  const [visibility, setVisibility] = useState<'internal' | 'shared'>('internal');
  const [editing, setEditing] = useState(false);
  const [outcome, setOutcome] = useState({ outcome: 'upheld', summary: '', severity: 'written', reason: '' });
  const c = one.data;
  const failure = [comment, status, resolve, close].find((m) => m.isError)?.error;
  if (!c) return <DetailPanel title="Case" onClose={onClose} tabs={[{ id: 'details', label: 'Details', content: one.isError ? humanizeError(one.error) : '…' }]} />;
  const comments = c.comments ?? [];
  const expected = expectedResolution(c);
  const send = () => comment.mutate({ id, body: { body: text.trim(), visibility: hr ? visibility : 'shared' } }, { onSuccess: () => setText('') });
  const rows: Array<[string, ReactNode]> = [
    ['Title', c.subject],
    ['Type', caseTypeLabel(c.type)],
    ['Raised By', c.isAnonymous && !c.reporter ? 'Anonymous' : c.reporter ? `${fullName(c.reporter)}${c.reporter.workEmail ? ` · ${c.reporter.workEmail}` : ''}` : '—'],
    ['Regarding', fullName(c.employee) || '—'],
    ['Department', c.employee?.department?.name ?? '—'],
    ['Priority', caseTypeLabel(c.priority)],
    ['Status', caseStatusLabel(c)],
    ['Date Raised', when(c.createdAt)],
    ['Assigned To', c.assignee ? `${fullName(c.assignee)}${c.assignee.designation ? ` · ${c.assignee.designation}` : ''}` : 'Unassigned'],
    ['Confidentiality', c.isAnonymous ? 'Anonymous filing' : 'Shared (with reporter)'],
    ['Expected Resolution', expected.at ? `${expected.at.toLocaleDateString()}${!isFinished(c) && expected.daysLeft !== null ? ` ${daysNote(expected.daysLeft)}` : ''}` : '—'],
    ['Outcome', c.resolution?.outcome ? c.resolution.outcome.replace(/_/g, ' ') : '—'],
    ['Resolution Notes', c.resolution?.summary || '—'],
  ];
  const activity = [
    { at: c.createdAt, text: `Case ${c.caseRef} raised` },
    ...comments.map((m) => ({ at: m.createdAt, text: `${fullName(m.author) || 'Someone'} commented (${m.visibility === 'internal' ? 'HR only' : 'shared'})` })),
    ...(c.resolvedAt ? [{ at: c.resolvedAt, text: `Marked ${caseStatusLabel(c).toLowerCase()}${c.resolution?.outcome ? ` · outcome: ${c.resolution.outcome}` : ''}` }] : []),
  ].sort((a, b) => b.at.localeCompare(a.at));
  return (
    <DetailPanel
      title={c.caseRef}
      statusLabel={<Badge variant={statusBadgeLook(c.status).variant}>{caseStatusLabel(c)}</Badge>}
      onClose={onClose}
      tabs={[
        {
          id: 'details', label: 'Details', content: (
            <div className="flex flex-col gap-3 text-sm">
              <p>{c.description}</p>
              <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1">
                {rows.map(([k, v]) => [<dt key={`${k}-k`} className="text-text-secondary">{k}</dt>, <dd key={`${k}-v`}>{v}</dd>])}
              </dl>
              {manage && !isFinished(c) && (
                <Button variant="secondary" size="sm" onClick={() => setEditing((e) => !e)}>Edit</Button>
              )}
              {editing && manage && !isFinished(c) && (
                <div className="flex flex-col gap-2 rounded-md border border-border p-2">
                  <select className={field} aria-label="Case status" value={c.status} onChange={(e) => status.mutate({ id, body: { status: e.target.value } }, { onSuccess: () => setEditing(false) })}>
                    {CASE_STATUSES.slice(0, 3).map((s) => <option key={s} value={s}>{statusLabelOf(s)}</option>)}
                  </select>
                  <select className={field} aria-label="Outcome" value={outcome.outcome} onChange={(e) => setOutcome({ ...outcome, outcome: e.target.value })}>
                    <option value="upheld">Upheld</option><option value="dismissed">Dismissed</option><option value="settled">Settled</option><option value="warning_issued">Warning issued</option>
                  </select>
                  <textarea className="rounded-md border border-border bg-surface p-2" placeholder="Resolution summary" value={outcome.summary} onChange={(e) => setOutcome({ ...outcome, summary: e.target.value })} />
                  {outcome.outcome === 'warning_issued' && (
                    <>
                      <select className={field} aria-label="Severity" value={outcome.severity} onChange={(e) => setOutcome({ ...outcome, severity: e.target.value })}>
                        <option value="verbal">Verbal</option><option value="written">Written</option><option value="final">Final</option>
                      </select>
                      <input className={field} placeholder="Warning reason" value={outcome.reason} onChange={(e) => setOutcome({ ...outcome, reason: e.target.value })} />
                    </>
                  )}
                  <Button size="sm" onClick={() => resolve.mutate({ id, body: { outcome: outcome.outcome, summary: outcome.summary, ...(outcome.outcome === 'warning_issued' ? { warning: { severity: outcome.severity, reason: outcome.reason } } : {}) } }, { onSuccess: () => setEditing(false) })}>Resolve</Button>
                </div>
              )}
              {manage && c.status !== 'closed' && <Button variant="secondary" size="sm" onClick={() => close.mutate(id)}>Close Case</Button>}
              {failure ? <p role="alert" className="text-error">{humanizeError(failure)}</p> : null}
            </div>
          ),
        },
        {
          id: 'comments', label: `Comments (${comments.length})`, content: (
            <div className="flex flex-col gap-2 text-sm">
              {comments.length === 0 ? <p className="text-text-muted">No comments yet.</p> : comments.map((m) => (
                <div key={m.id} className="rounded-md border border-border p-2" data-testid="case-comment">
                  <p className="text-xs text-text-secondary">{fullName(m.author)} · {m.visibility === 'internal' ? 'HR only' : 'Shared'} · {when(m.createdAt)}</p>
                  <p>{m.body}</p>
                </div>
              ))}
              <textarea aria-label="Add a comment…" placeholder="Add a comment…" className="rounded-md border border-border bg-surface p-2" value={text} onChange={(e) => setText(e.target.value)} />
              {hr && (
                <select className={field} aria-label="Comment visibility" value={visibility} onChange={(e) => setVisibility(e.target.value as 'internal' | 'shared')}>
                  <option value="internal">HR only</option><option value="shared">Shared</option>
                </select>
              )}
              <Button size="sm" disabled={!text.trim() || comment.isPending} onClick={send}>Send</Button>
              {failure ? <p role="alert" className="text-error">{humanizeError(failure)}</p> : null}
            </div>
          ),
        },
        { id: 'activity', label: 'Activity', content: activity.length === 0 ? <p className="text-sm text-text-muted">No activity recorded.</p> : <ul className="flex flex-col gap-1 text-sm">{activity.map((a, i) => <li key={i}>{a.text} <span className="text-xs text-text-muted">{when(a.at)}</span></li>)}</ul> },
        { id: 'attachments', label: 'Attachments', content: <p className="text-sm text-text-muted">No attachments on this case.</p> },
      ]}
    />
  );
}
