import { useMemo, useState, type ComponentType } from 'react';
import { BookOpen, Download, FileText, Laptop, Lock, MoreHorizontal, Plane, Plus, Scale, ShieldCheck, Users, Wallet } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import { Badge, Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, EmptyState, Input, cn, toast, toastError, useConfirm } from '@zentrova-one/ui';
import { ListPage, RingChart, StatTile, formatCalendarDate, type ListColumn } from '@zentrova-one/kit';
import { useDeletePolicy, useDepartments, usePolicies, usePolicyAssignments, useUpdatePolicyStatus } from '../../queries';
import {
  NO_POLICY_FILTERS, TINTS, audienceLabel, categoriesOf, categoryIcon, categorySuggestions, categoryTint, daysUntil, excerptOf, figuresOf, filterPolicies, onTab,
  policiesCsv, policyCounters, policyStatusLabel, upcomingDeadlines, versionLabel, versionNumber, workflowAction, currentVersion,
  type CategoryIcon, type Policy, type PolicyAssignment, type PolicyFilters, type PolicyTab,
} from '../../lib/policies/admin';
import { CreatePolicyDialog } from './create_policy_dialog';
import { PolicyDetailDialog } from './policy_detail_dialog';
import { saveCsv, usePolicyOrganisation } from './policy_common';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';
const ICONS: Record<CategoryIcon, typeof FileText> = { shield: ShieldCheck, lock: Lock, users: Users, wallet: Wallet, laptop: Laptop, plane: Plane, scale: Scale, file: FileText };
const RING = { signed: '#15803d', pending: '#d97706', overdue: '#b91c1c' };

/** HR's policies: counters, the list with its tabs and filters, compliance and deadlines, creating and the detail. */
export function PolicyAdminPage({ readerPage }: { readerPage?: ComponentType }) {
  const { can } = usePermissions();
  if (!can('hrms.policy.view')) return <EmptyState icon={BookOpen} title="You don't have access to policies" description="Policies require the hrms.policy.view permission." />;
  if (!can('hrms.policy.manage')) {
    const Reader = readerPage;
    return Reader ? <Reader /> : <EmptyState icon={BookOpen} title="Company Policy" />;
  }
  return <PolicyAdmin />;
}

function PolicyAdmin() {
  const { confirm, dialog } = useConfirm();
  const { zone } = usePolicyOrganisation();
  const policiesQuery = usePolicies();
  const assignmentsQuery = usePolicyAssignments();
  const departments = useDepartments();
  const remove = useDeletePolicy();
  const status = useUpdatePolicyStatus();
  const [tab, setTab] = useState<PolicyTab>('all');
  const [filters, setFilters] = useState<PolicyFilters>(NO_POLICY_FILTERS);
  const [perPage, setPerPage] = useState(10);
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const [creating, setCreating] = useState(false);
  const [open, setOpen] = useState<{ id: string; publish?: boolean } | null>(null);
  const [allDeadlines, setAllDeadlines] = useState(false);

  const policies = useMemo(() => (policiesQuery.data ?? []) as unknown as Policy[], [policiesQuery.data]);
  const assignments = useMemo(() => (assignmentsQuery.data ?? []) as unknown as PolicyAssignment[], [assignmentsQuery.data]);
  const depts = useMemo(() => (departments.data ?? []) as Array<{ id: string; name?: unknown }>, [departments.data]);
  const audience = (p: Policy) => audienceLabel(p, depts);
  const counters = policyCounters(policies, assignments);
  const filtered = useMemo(() => filterPolicies(policies, assignments, filters), [policies, assignments, filters]);
  const shown = useMemo(() => filtered.filter((p) => onTab(p, tab)), [filtered, tab]);
  const deadlines = useMemo(() => upcomingDeadlines(policies, assignments, zone), [policies, assignments, zone]);
  const set = (patch: Partial<PolicyFilters>) => setFilters((f) => ({ ...f, ...patch }));
  const count = (t: PolicyTab) => policies.filter((p) => onTab(p, t)).length;
  const openPolicy = open ? policies.find((p) => p.id === open.id) ?? null : null;

  const act = (p: Policy) => {
    const action = workflowAction(p.status);
    if (!action) return;
    // Publishing needs a due date; without one the detail asks for it.
    if (action.next === 'published' && !p.signatureDueDate) {
      setOpen({ id: p.id, publish: true });
      return;
    }
    status.mutate({ id: p.id, body: { status: action.next, ...(p.signatureDueDate ? { signatureDueDate: p.signatureDueDate.slice(0, 10) } : {}) } }, { onError: (e) => toastError(e) });
  };
  const askDelete = async (p: Policy) => {
    const ok = await confirm({ title: 'Delete policy', message: `Delete "${p.title}"? Versions, assignments and reminders will be removed. This cannot be undone.`, confirmLabel: 'Delete' });
    if (!ok) return;
    remove.mutate(p.id, { onSuccess: () => toast.success('Policy deleted'), onError: (e) => toastError(e) });
  };
  const exportSelected = () => {
    const rows = filtered.filter((p) => selected.has(p.id));
    void saveCsv(policiesCsv(rows, assignments, audience), 'policies-export.csv').catch((e) => toastError(e));
  };

  const columns: ListColumn<Policy>[] = [
    {
      key: 'title', header: 'Policy Title', className: 'min-w-56', cell: (p) => {
        const Icon = ICONS[categoryIcon(p.category)];
        return (
          <div className="flex items-start gap-2">
            <span className={cn('mt-0.5 flex size-7 shrink-0 items-center justify-center rounded', TINTS[categoryTint(p.category)])}><Icon aria-hidden className="size-4" /></span>
            <div className="min-w-0">
              <p className="font-medium">{p.title}</p>
              <p className="line-clamp-1 text-xs text-text-secondary">{excerptOf(currentVersion(p)?.body)}</p>
            </div>
          </div>
        );
      },
    },
    { key: 'category', header: 'Category', cell: (p) => <span className={cn('rounded px-2 py-0.5 text-xs', TINTS[categoryTint(p.category)])}>{p.category || 'General'}</span> },
    { key: 'version', header: 'Version', cell: (p) => versionLabel(versionNumber(p)) },
    {
      key: 'assigned', header: 'Assigned To', cell: (p) => {
        const { counts } = figuresOf(p, assignments);
        return (
          <div>
            <p>{`${counts.total} ${counts.total === 1 ? 'Employee' : 'Employees'}`}</p>
            <p className="text-xs text-text-secondary">{audience(p)}</p>
          </div>
        );
      },
    },
    { key: 'due', header: 'Due Date', cell: (p) => <span className={cn((daysUntil(p.signatureDueDate, zone) ?? 0) < 0 && 'text-error')}>{formatCalendarDate(p.signatureDueDate)}</span> },
    {
      key: 'compliance', header: 'Compliance', cell: (p) => {
        const { compliance } = figuresOf(p, assignments);
        if (compliance === null) return '—';
        return (
          <div className="flex items-center gap-2" aria-label={`Compliance ${compliance}%`}>
            <div className="h-1.5 w-16 rounded bg-border">
              <div className={cn('h-1.5 rounded', compliance < 70 ? 'bg-warning' : 'bg-success')} style={{ width: `${compliance}%` }} />
            </div>
            <span className="text-xs">{compliance}%</span>
          </div>
        );
      },
    },
    { key: 'status', header: 'Status', cell: (p) => <Badge variant={p.status === 'published' ? 'success' : p.status === 'archived' ? 'secondary' : 'warning'}>{policyStatusLabel(p.status)}</Badge> },
    {
      key: 'menu', header: <span className="sr-only">Actions</span>, cell: (p) => {
        const action = workflowAction(p.status);
        return (
          <div onClick={(e) => e.stopPropagation()}>
            <DropdownMenu>
              <DropdownMenuTrigger asChild>
                <Button size="icon" variant="ghost" aria-label="Policy actions"><MoreHorizontal className="size-4" /></Button>
              </DropdownMenuTrigger>
              <DropdownMenuContent align="end">
                <DropdownMenuItem onSelect={() => setOpen({ id: p.id })}>View policy</DropdownMenuItem>
                {action && <DropdownMenuItem onSelect={() => act(p)}>{action.label}</DropdownMenuItem>}
                <DropdownMenuItem onSelect={() => void askDelete(p)}>Delete</DropdownMenuItem>
              </DropdownMenuContent>
            </DropdownMenu>
          </div>
        );
      },
    },
  ];

  const error = policiesQuery.error ?? assignmentsQuery.error;
  const shownDeadlines = allDeadlines ? deadlines : deadlines.slice(0, 3);
  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-text">Policies</h1>
          <p className="text-sm text-text-secondary">Create, publish and track company policies with e-signature compliance.</p>
          <p className="text-xs text-text-muted">Create, assign and track policy acknowledgements with deadlines and e-signatures.</p>
        </div>
      </header>

      <div className="grid gap-3 sm:grid-cols-3 lg:grid-cols-5">
        <StatTile label="Total Policies" value={counters.policies} note={<Badge variant="secondary">{`${counters.live} live`}</Badge>} />
        <StatTile label="Total Assignments" value={counters.assignments} />
        <StatTile label="Signed" value={counters.signed} note={<Badge variant="success">{`${counters.signedShare}%`}</Badge>} />
        <StatTile label="Pending" value={counters.pending} note={<Badge variant="warning">{`${counters.pendingShare}%`}</Badge>} />
        <StatTile label="Overdue" value={counters.overdue} note={<Badge variant={counters.overdue > 0 ? 'error' : 'secondary'}>{`${counters.overdueShare}%`}</Badge>} />
      </div>

      <div className="flex flex-wrap items-center justify-between gap-2">
        <div role="tablist" aria-label="Policy status" className="flex flex-wrap gap-1">
          {([['all', 'All Policies'], ['drafts', 'Drafts'], ['published', 'Published'], ['archived', 'Archived']] as const).map(([id, label]) => (
            <button key={id} role="tab" aria-selected={tab === id} onClick={() => setTab(id)} className={cn('rounded-md px-3 py-1.5 text-sm', tab === id ? 'bg-primary/10 font-medium text-primary' : 'text-text-secondary hover:bg-surface')}>
              {`${label} (${count(id)})`}
            </button>
          ))}
        </div>
        <Button onClick={() => setCreating(true)}><Plus aria-hidden /> Create Policy</Button>
      </div>

      <div className="flex flex-col gap-4 xl:flex-row">
        <div className="min-w-0 flex-1">
          <ListPage
            rows={shown}
            columns={columns}
            rowKey={(p) => p.id}
            label="Policies"
            pager="all-or-four-and-last"
            summary="dash"
            perPage={perPage}
            onPerPage={setPerPage}
            resetKey={[tab, filters]}
            loading={policiesQuery.isPending || assignmentsQuery.isPending}
            error={error ? { message: humanizeError(error), onRetry: () => { void policiesQuery.refetch(); void assignmentsQuery.refetch(); } } : null}
            onRowClick={(p) => setOpen({ id: p.id })}
            selection={{
              selected,
              onChange: setSelected,
              selectAllLabel: 'Select all policies on this page',
              selectRowLabel: 'Select policy',
              actions: <Button size="sm" variant="secondary" onClick={exportSelected}><Download aria-hidden /> Export CSV</Button>,
            }}
            toolbar={
              <div className="mb-3 flex flex-wrap items-center gap-2">
                <Input className="w-56" placeholder="Search policies..." aria-label="Search policies" value={filters.search} onChange={(e) => set({ search: e.target.value })} />
                <select aria-label="Category" className={field} value={filters.category} onChange={(e) => set({ category: e.target.value })}>
                  <option value="">All Categories</option>
                  {categoriesOf(policies).map((c) => <option key={c} value={c}>{c}</option>)}
                </select>
                <select aria-label="Audience" className={field} value={filters.audience} onChange={(e) => set({ audience: e.target.value })}>
                  <option value="">All Audiences</option>
                  <option value="all">All Employees</option>
                  <option value="department">Department</option>
                  <option value="assigned">Selected</option>
                </select>
                <select aria-label="Status" className={field} value={filters.status} onChange={(e) => set({ status: e.target.value })}>
                  <option value="">All Status</option>
                  <option value="published">Published</option>
                  <option value="draft">Draft</option>
                  <option value="review">In Review</option>
                  <option value="archived">Archived</option>
                </select>
                <select aria-label="Assigned date" className={field} value={filters.assignedWithin} onChange={(e) => set({ assignedWithin: Number(e.target.value) })}>
                  <option value={0}>Assigned: All Time</option>
                  <option value={7}>Assigned: Last 7 days</option>
                  <option value={30}>Last 30 days</option>
                  <option value={90}>Last 90 days</option>
                </select>
                <select aria-label="Rows per page" className={field} value={perPage} onChange={(e) => setPerPage(Number(e.target.value))}>
                  {[10, 20, 50].map((n) => <option key={n} value={n}>{`${n} / page`}</option>)}
                </select>
              </div>
            }
            empty={
              policies.length === 0
                ? <EmptyState icon={BookOpen} title="No policies" description="Create a policy to start collecting e-signatures." />
                : <EmptyState icon={BookOpen} title="No policies match the current filters." />
            }
          />
        </div>
        <aside className="w-full space-y-4 xl:w-72">
          <section aria-label="Policy Compliance" className="rounded-lg border border-border p-4">
            <h2 className="mb-2 text-sm font-semibold">Policy Compliance</h2>
            <div className="flex justify-center">
              <RingChart
                label="Policy compliance"
                segments={[{ label: 'Signed', value: counters.signed, color: RING.signed }, { label: 'Pending', value: counters.pending, color: RING.pending }, { label: 'Overdue', value: counters.overdue, color: RING.overdue }]}
                center={<span className="text-center text-sm font-semibold">{`${counters.signedShare}% Compliance`}</span>}
              />
            </div>
            <ul className="mt-2 space-y-1 text-sm">
              <li className="flex justify-between"><span>Signed</span><span>{`${counters.signed} (${counters.signedShare}%)`}</span></li>
              <li className="flex justify-between"><span>Pending</span><span>{`${counters.pending} (${counters.pendingShare}%)`}</span></li>
              <li className="flex justify-between"><span>Overdue</span><span>{`${counters.overdue} (${counters.overdueShare}%)`}</span></li>
            </ul>
          </section>
          <section aria-label="Upcoming Deadlines" className="rounded-lg border border-border p-4">
            <h2 className="mb-2 text-sm font-semibold">Upcoming Deadlines</h2>
            {deadlines.length === 0 ? (
              <p className="text-sm text-text-secondary">No open signature deadlines.</p>
            ) : (
              <ul className="space-y-2">
                {shownDeadlines.map((d) => {
                  const days = daysUntil(d.dueDate, zone) ?? 0;
                  return (
                    <li key={d.policy.id}>
                      <button className="flex w-full items-center justify-between gap-2 rounded p-1 text-left text-sm hover:bg-surface" onClick={() => setOpen({ id: d.policy.id })}>
                        <span>
                          <span className="block font-medium">{d.policy.title}</span>
                          <span className="block text-xs text-text-secondary">{`Due: ${formatCalendarDate(d.dueDate)} · ${d.pending} pending`}</span>
                        </span>
                        <Badge variant={days <= 5 ? 'warning' : 'secondary'}>{days === 0 ? 'Today' : `${days} ${days === 1 ? 'day' : 'days'}`}</Badge>
                      </button>
                    </li>
                  );
                })}
              </ul>
            )}
            {deadlines.length > 3 && (
              <Button size="sm" variant="ghost" className="mt-2" onClick={() => setAllDeadlines((x) => !x)}>{allDeadlines ? 'Show less' : 'View All'}</Button>
            )}
          </section>
        </aside>
      </div>

      <CreatePolicyDialog open={creating} onOpenChange={setCreating} categories={categorySuggestions(policies)} />
      {dialog}
      <PolicyDetailDialog policy={openPolicy} assignments={assignments} audience={audience} startWithPublish={open?.publish} onClose={() => setOpen(null)} />
    </div>
  );
}
