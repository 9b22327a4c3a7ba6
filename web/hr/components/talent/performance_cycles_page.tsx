import { useMemo, useState } from 'react';
import { MoreHorizontal, Plus, UserPlus } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import {
  Badge, Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, EmptyState, cn, toastError, useConfirm, type BadgeVariant,
} from '@zentrova-one/ui';
import { ChartLegend, ListPage, RingChart, StatTile, type ListColumn } from '@zentrova-one/kit';
import { useEmployees, usePerformanceReviews, useReviewCycles, useUpdateReviewCycle } from '../../queries';
import {
  CYCLES_PER_PAGE, CYCLE_SORTS, CYCLE_TABS, currentCycle, cycleMenuActions, cyclePeriod, cycleRing, cycleRow, cycleTabCount, cycleTimeLeft, cycleToday, personName,
  reviewFigures, shownCycleRows, type CycleRow, type CycleSort, type CycleStatusLabel, type CycleTab,
} from '../../lib/talent/performance';
import { AssignReviewDialog, NewCycleDialog, field } from './cycle_dialogs';

const RING_COLORS = { completed: '#10b981', inProgress: '#6366f1', rest: '#cbd5e1' };
const STATUS_TONE: Record<CycleStatusLabel, BadgeVariant> = { Completed: 'success', 'In Progress': 'default', Upcoming: 'warning', Draft: 'secondary', Archived: 'secondary' };
const REVIEW_STATUS: Record<string, string> = { pending: 'Pending', submitted: 'Submitted', acknowledged: 'Acknowledged' };

/** The review cycle overview: figures, the current cycle's progress, reviews needing attention and every cycle. */
export function PerformanceCyclesPage() {
  const { can } = usePermissions();
  const manager = can('hrms.performance.manage');
  const cycles = useReviewCycles();
  const reviews = usePerformanceReviews();
  const employees = useEmployees();
  const update = useUpdateReviewCycle();
  const { confirm, dialog } = useConfirm();
  const [tab, setTab] = useState<CycleTab>('All Cycles');
  const [search, setSearch] = useState('');
  const [sort, setSort] = useState<CycleSort>('Latest');
  const [creating, setCreating] = useState(false);
  const [assigning, setAssigning] = useState(false);

  const todayText = cycleToday();
  const allReviews = useMemo(() => reviews.data ?? [], [reviews.data]);
  const people = useMemo(() => employees.data ?? [], [employees.data]);
  const rows = useMemo(() => (cycles.data ?? []).map((c) => cycleRow(c, allReviews, todayText)), [cycles.data, allReviews, todayText]);
  const shown = useMemo(() => shownCycleRows(rows, tab, search, sort), [rows, tab, search, sort]);

  if (!can('hrms.performance.view')) {
    return <EmptyState title="You don't have access to performance" description="Performance reviews require the hrms.performance.view permission." />;
  }

  const figures = reviewFigures(allReviews);
  const current = currentCycle(cycles.data ?? [], todayText);
  const ring = current ? cycleRing(current, allReviews, people.length) : null;
  const attention = allReviews.filter((r) => r.status === 'pending' || r.status === 'submitted');
  const failed = cycles.isError || reviews.isError || employees.isError;

  const act = async (row: CycleRow, action: 'Activate' | 'Close' | 'Archive') => {
    if (action === 'Close' && !(await confirm({ message: `Close cycle "${row.cycle.name}"?` }))) return;
    if (action === 'Archive' && !(await confirm({ message: `Archive cycle "${row.cycle.name}"?` }))) return;
    const status = action === 'Activate' ? 'active' : action === 'Close' ? 'closed' : 'archived';
    update.mutate({ id: row.cycle.id, body: { status } }, { onError: (e) => toastError(e) });
  };

  const columns: ListColumn<CycleRow>[] = [
    { key: 'name', header: 'Cycle Name', cell: (r) => <span className="flex flex-col"><span className="font-medium text-text">{r.cycle.name}</span><span className="text-xs text-text-muted">{r.description}</span></span> },
    { key: 'period', header: 'Review Period', cell: (r) => r.period },
    { key: 'participants', header: 'Participants', cell: (r) => r.participants },
    {
      key: 'progress', header: 'Progress', cell: (r) => (
        <span className="flex items-center gap-2">
          <span className="h-1.5 w-24 overflow-hidden rounded-full bg-border"><span className="block h-full bg-primary" style={{ width: `${r.progress}%` }} /></span>
          <span className="text-xs">{`${r.progress}%`}</span>
        </span>
      ),
    },
    { key: 'status', header: 'Status', cell: (r) => <Badge variant={STATUS_TONE[r.status]}>{r.status}</Badge> },
    ...(manager
      ? [{
          key: 'actions', header: 'Actions', cell: (r: CycleRow) => {
            const actions = cycleMenuActions(r.status);
            return actions.length ? (
              <DropdownMenu>
                <DropdownMenuTrigger aria-label="Cycle actions" className="rounded p-1 hover:bg-surface"><MoreHorizontal aria-hidden className="size-4" /></DropdownMenuTrigger>
                <DropdownMenuContent>
                  {actions.map((a) => <DropdownMenuItem key={a} onSelect={() => void act(r, a)}>{a}</DropdownMenuItem>)}
                </DropdownMenuContent>
              </DropdownMenu>
            ) : null;
          },
        }]
      : []),
  ];

  return (
    <div className="flex flex-col gap-4" data-testid="performance-cycles-page">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-text">Performance Review Cycle</h1>
          <p className="text-sm text-text-secondary">Plan, manage and track performance reviews across the organization.</p>
        </div>
        {manager && <Button onClick={() => setCreating(true)}><Plus aria-hidden className="size-4" /> Create New Cycle</Button>}
      </header>

      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatTile label="Total Employees" value={people.length} note="in this organisation" />
        {([['Reviews In Progress', figures.inProgress], ['Completed Reviews', figures.completed], ['Pending Reviews', figures.pending]] as const).map(([label, f]) => (
          <StatTile
            key={label} label={label} value={f.count}
            note={<span className="flex items-center gap-2"><span>{`${f.pct}%`}</span><span className="h-1.5 w-16 overflow-hidden rounded-full bg-border"><span className="block h-full bg-primary" style={{ width: `${f.pct}%` }} /></span></span>}
          />
        ))}
      </div>

      <div className="grid gap-3 lg:grid-cols-3">
        <section className="rounded-lg border border-border p-4" aria-label="Current Cycle Progress">
          <h2 className="font-semibold text-text">Current Cycle Progress</h2>
          <p className="mb-3 text-sm text-text-secondary">{current?.name ?? 'No review cycles yet'}</p>
          {current && ring ? (
            <div className="flex flex-col gap-3">
              <div className="flex items-center gap-4">
                <RingChart
                  label="Current cycle progress"
                  segments={[
                    { label: 'Completed', value: ring.completed, color: RING_COLORS.completed },
                    { label: 'In Progress', value: ring.inProgress, color: RING_COLORS.inProgress },
                    { label: 'Not Started', value: ring.notStarted, color: RING_COLORS.rest },
                  ]}
                  center={<><span className="text-xl font-semibold">{`${ring.pct.inProgress}%`}</span><span className="text-xs text-text-muted">In Progress</span></>}
                />
                <ChartLegend items={[
                  { label: 'Completed', text: `${ring.completed} (${ring.pct.completed}%)`, color: RING_COLORS.completed },
                  { label: 'In Progress', text: `${ring.inProgress} (${ring.pct.inProgress}%)`, color: RING_COLORS.inProgress },
                  { label: 'Not Started', text: `${ring.notStarted} (${ring.pct.notStarted}%)`, color: RING_COLORS.rest },
                ]} />
              </div>
              {(current.startDate || current.endDate) && (
                <div className="rounded-md bg-surface p-3 text-sm">
                  <p className="font-medium">{current.name}</p>
                  <p className="text-text-secondary">{cyclePeriod(current)}</p>
                  {cycleTimeLeft(current.endDate, todayText) && <p className="text-text-secondary">{cycleTimeLeft(current.endDate, todayText)}</p>}
                </div>
              )}
            </div>
          ) : (
            <p className="text-sm text-text-muted">Create a review cycle to start tracking progress.</p>
          )}
        </section>

        <section className="rounded-lg border border-border p-4" aria-label="Reviews Needing Attention">
          <div className="mb-2 flex items-center justify-between">
            <h2 className="font-semibold text-text">Reviews Needing Attention</h2>
            <Badge variant="secondary">{`${attention.length} open`}</Badge>
          </div>
          {reviews.isPending ? (
            <p className="text-sm text-text-muted">Loading reviews…</p>
          ) : attention.length === 0 ? (
            <p className="text-sm text-text-muted">No pending or in-progress reviews.</p>
          ) : (
            <ul className="flex flex-col gap-2">
              {attention.slice(0, 6).map((r) => (
                <li key={r.id} className="flex items-center justify-between gap-2 text-sm">
                  <span className="flex flex-col"><span className="font-medium">{personName(r.employee)}</span><span className="text-xs text-text-muted">{r.cycle?.name ?? 'No cycle'}</span></span>
                  <Badge variant={r.status === 'pending' ? 'warning' : 'default'}>{REVIEW_STATUS[r.status] ?? r.status}</Badge>
                </li>
              ))}
            </ul>
          )}
        </section>

        <section className="rounded-lg border border-border p-4" aria-label="Quick Actions">
          <h2 className="mb-2 font-semibold text-text">Quick Actions</h2>
          {manager ? (
            <div className="flex flex-col gap-2">
              <Button variant="secondary" onClick={() => setCreating(true)}><Plus aria-hidden className="size-4" /> Create New Cycle</Button>
              <Button variant="secondary" onClick={() => setAssigning(true)}><UserPlus aria-hidden className="size-4" /> Assign Review</Button>
            </div>
          ) : (
            <p className="text-sm text-text-muted">Cycle management requires the hrms.performance.manage permission.</p>
          )}
        </section>
      </div>

      <ListPage
        rows={shown}
        columns={columns}
        rowKey={(r) => r.cycle.id}
        label="Review cycles"
        perPage={CYCLES_PER_PAGE}
        resetKey={[tab, search]}
        loading={cycles.isPending || employees.isPending}
        error={failed ? { message: "Couldn't load review cycles.", onRetry: () => void Promise.all([cycles.refetch(), reviews.refetch(), employees.refetch()]) } : null}
        toolbar={
          <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
            <div role="tablist" aria-label="Cycle states" className="flex flex-wrap gap-1">
              {CYCLE_TABS.map((t) => (
                <button key={t} type="button" role="tab" aria-selected={tab === t} onClick={() => setTab(t)}
                  className={cn('rounded-md px-3 py-1.5 text-sm', tab === t ? 'bg-primary text-primary-foreground' : 'text-text-secondary hover:bg-surface')}>
                  {`${t} (${cycleTabCount(rows, t)})`}
                </button>
              ))}
            </div>
            <div className="flex gap-2">
              <input aria-label="Search cycles" placeholder="Search cycles..." value={search} onChange={(e) => setSearch(e.target.value)} className={`${field} w-56`} />
              <label className="flex items-center gap-1 text-sm text-text-secondary">
                Sort:{' '}
                <select aria-label="Sort" className={`${field} w-36`} value={sort} onChange={(e) => setSort(e.target.value as CycleSort)}>
                  {CYCLE_SORTS.map((s) => <option key={s} value={s}>{s}</option>)}
                </select>
              </label>
            </div>
          </div>
        }
        empty={<p className="py-6 text-center text-sm text-text-muted">{cycles.isPending || employees.isPending ? 'Loading cycles…' : 'No cycles match this filter.'}</p>}
      />
      <NewCycleDialog open={creating} onOpenChange={setCreating} />
      <AssignReviewDialog open={assigning} onOpenChange={setAssigning} cycles={cycles.data ?? []} employees={people} />
      {dialog}
    </div>
  );
}
