import { useMemo, useState } from 'react';
import { Check, CheckCircle2, Download, Eye, UserMinus, X, XCircle } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { saveBlobToDisk } from '../../../app/files';
import { setActiveViewByName } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import { Button, EmptyState, cn, toastError, useConfirm } from '@zentrova-one/ui';
import { ActivityList, DetailPanel, EMPTY, ListPage, StatTile, csvBlob, formatCalendarDate, fullName, initials, readInstant, startOfMonth, today, instantAt, type ListColumn } from '@zentrova-one/kit';
import type { Employee, OffboardingCase, OffboardingTask } from '../../types';
import { useEmployees, useOffboardingCases, useSetOffboardingTaskStatus, useTransitionOffboardingCase } from '../../queries';
import { EXIT_TYPE_LABEL, displayState, isOpenCase, lastDayDistance, offboardingCsv, offboardingSteps, overdueCount, taskFigures, typeLabel, type DisplayState } from '../../lib/lifecycle/offboarding';
import { departmentOf, designationOf } from '../../lib/lifecycle/onboarding';
import { InitiateOffboardingDialog, useInitiateEntry } from './offboarding_dialogs';

const backToPage = () => setActiveViewByName('offboarding');

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';
const STATES: DisplayState[] = ['In Progress', 'Scheduled', 'Completed', 'Cancelled'];
const DETAIL_TABS: ReadonlyArray<{ id: string; label: string; categories: string[] | null }> = [
  { id: 'tasks', label: 'Tasks', categories: null },
  { id: 'access', label: 'Access & Accounts', categories: ['access', 'accounts'] },
  { id: 'assets', label: 'Assets', categories: ['assets', 'equipment'] },
  { id: 'approvals', label: 'Approvals', categories: ['settlement', 'exit_interview', 'approvals'] },
];

const nameOf = (c: OffboardingCase) => fullName(c.employee) || EMPTY;

/** Completed this month: `completedAt` on or after local midnight of the month's first day. */
function completedThisMonth(cases: readonly OffboardingCase[], now = Date.now()): number {
  const from = instantAt(startOfMonth(today(undefined, now))).getTime();
  return cases.filter((c) => c.status === 'completed' && (readInstant(c.completedAt)?.getTime() ?? -Infinity) >= from).length;
}

/** Employee offboarding: counters, the cases by display state, a case's stepper, checklist and activity, and the export. */
export function OffboardingCasesPage() {
  const { can } = usePermissions();
  const canManage = can('hrms.offboarding.manage');
  const cases = useOffboardingCases();
  const employees = useEmployees({}, can('hrms.employee.view'));
  const [state, setState] = useState<DisplayState>('In Progress');
  const [search, setSearch] = useState('');
  const [type, setType] = useState('');
  const [picked, setPicked] = useState<string | null>(null);
  const [closed, setClosed] = useState(false);
  const initiate = useInitiateEntry(canManage, backToPage);
  const all = useMemo(() => cases.data ?? [], [cases.data]);
  const people = useMemo(() => employees.data ?? [], [employees.data]);
  const employeeOf = (c: OffboardingCase): Employee | undefined => people.find((e) => e.id === c.employee?.id);
  const rows = useMemo(() => {
    const q = search.trim().toLowerCase();
    return all.filter((c) => {
      const e = people.find((p) => p.id === c.employee?.id);
      return displayState(c) === state && (!type || c.type === type) && (!q || [nameOf(c), designationOf(e) ?? ''].some((v) => v.toLowerCase().includes(q)));
    });
  }, [all, people, state, type, search]);
  const selected = closed ? null : (rows.find((c) => c.id === picked) ?? rows[0] ?? null);

  if (!can('hrms.offboarding.view')) {
    return <EmptyState title="You don't have access to offboarding" description="Offboarding requires the hrms.offboarding.view permission." />;
  }

  const columns: ListColumn<OffboardingCase>[] = [
    {
      key: 'name', header: 'Employee', cell: (c) => (
        <span className="flex items-center gap-2">
          <span aria-hidden className="flex size-8 items-center justify-center rounded-full bg-primary/10 text-xs font-semibold text-primary">{initials(nameOf(c))}</span>
          <span className="font-medium">{nameOf(c)}</span>
        </span>
      ),
    },
    { key: 'designation', header: 'Designation', cell: (c) => designationOf(employeeOf(c)) ?? typeLabel(c.type) },
    { key: 'last', header: 'Last working day', cell: (c) => formatCalendarDate(c.lastWorkingDate) },
    {
      key: 'tasks', header: 'Tasks', cell: (c) => (
        <span className="flex items-center gap-2">
          <span className="h-1.5 w-16 rounded-full bg-surface" aria-hidden><span className="block h-1.5 rounded-full bg-primary" style={{ width: `${taskFigures(c).pct}%` }} /></span>
          {`${taskFigures(c).pct}%`}
        </span>
      ),
    },
  ];
  const filtering = search.trim() !== '' || type !== '';
  const exportAll = () => void saveBlobToDisk(csvBlob(offboardingCsv(all)), 'offboarding-cases.csv').catch((e) => toastError(e));

  return (
    <div className="flex flex-col gap-4" data-testid="offboarding-page">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-text">Employee Offboarding</h1>
          <p className="text-sm text-text-secondary">Manage and track the complete exit process for a smooth and secure transition.</p>
        </div>
        <div className="flex gap-2">
          <Button variant="secondary" onClick={exportAll}><Download aria-hidden className="size-4" /> Export</Button>
          {canManage && <Button onClick={initiate.start}><UserMinus aria-hidden className="size-4" /> Start Offboarding</Button>}
        </div>
      </header>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatTile label="In Progress" value={all.filter((c) => displayState(c) === 'In Progress').length} />
        <StatTile label="Completed" value={completedThisMonth(all)} note="This Month" />
        <StatTile label="Scheduled" value={all.filter((c) => displayState(c) === 'Scheduled').length} />
        <StatTile label="Overdue" value={overdueCount(all)} />
      </div>
      <ListPage
        rows={rows}
        columns={columns}
        rowKey={(c) => c.id}
        label="Offboarding cases"
        perPage={10}
        summary="dash"
        resetKey={[state, search, type]}
        loading={cases.isPending}
        error={cases.isError ? { message: humanizeError(cases.error), onRetry: () => void cases.refetch() } : null}
        activeKey={selected?.id ?? null}
        onRowClick={(c) => {
          setPicked(c.id);
          setClosed(false);
        }}
        toolbar={
          <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
            <div role="tablist" aria-label="Case states" className="flex gap-1">
              {STATES.map((s) => (
                <button
                  key={s} type="button" role="tab" aria-selected={state === s}
                  onClick={() => {
                    setState(s);
                    setClosed(false);
                  }}
                  className={cn('rounded-md px-3 py-1.5 text-sm', state === s ? 'bg-primary text-primary-foreground' : 'text-text-secondary hover:bg-surface')}
                >
                  {`${s} (${all.filter((c) => displayState(c) === s).length})`}
                </button>
              ))}
            </div>
            <div className="flex gap-2">
              <input aria-label="Search employee" placeholder="Search employee..." value={search} onChange={(e) => setSearch(e.target.value)} className={`${field} w-56`} />
              <select aria-label="Filter by type" value={type} onChange={(e) => setType(e.target.value)} className={field}>
                <option value="">All types</option>
                {Object.entries(EXIT_TYPE_LABEL).map(([v, l]) => <option key={v} value={v}>{l}</option>)}
              </select>
            </div>
          </div>
        }
        empty={
          all.length === 0 ? (
            <EmptyState
              title="No offboarding cases"
              description="Offboarding cases appear when an employee exit is initiated."
              action={canManage ? <Button onClick={initiate.start}>Start Offboarding</Button> : undefined}
            />
          ) : (
            <p className="py-6 text-center text-sm text-text-muted">{filtering ? 'No offboarding cases match your filters.' : 'No cases in this state.'}</p>
          )
        }
        aside={
          cases.isPending || cases.isError ? undefined : selected ? (
            <CaseDetail key={selected.id} kase={selected} employee={employeeOf(selected)} canManage={canManage} onClose={() => setClosed(true)} />
          ) : (
            <aside className="w-full max-w-md shrink-0 rounded-lg border border-border p-6 text-center">
              <p className="font-medium text-text">No case selected</p>
              <p className="text-sm text-text-secondary">Pick an employee from the list, or adjust the filters.</p>
            </aside>
          )
        }
      />
      <InitiateOffboardingDialog open={initiate.open} onOpenChange={initiate.onOpenChange} preselectedEmployeeId={initiate.preselected} />
    </div>
  );
}

function CaseDetail({ kase, employee, canManage, onClose }: { kase: OffboardingCase; employee: Employee | undefined; canManage: boolean; onClose: () => void }) {
  const me = usePermissions().user?.id;
  const tick = useSetOffboardingTaskStatus();
  const move = useTransitionOffboardingCase();
  const { confirm, dialog } = useConfirm();
  const open = isOpenCase(kase);
  const tasks = kase.tasks ?? [];
  const incomplete = tasks.filter((t) => t.status !== 'completed');
  const own = Boolean(me && kase.employee?.userId === me);
  const mayTick = (t: OffboardingTask) => open && (canManage || own || (me !== undefined && t.assigneeUserId === me));
  const { steps, current } = offboardingSteps(kase);
  const distance = open ? lastDayDistance(kase.lastWorkingDate) : null;
  const name = nameOf(kase);

  const toggle = (t: OffboardingTask) => tick.mutate({ id: kase.id, taskId: t.id, action: t.status === 'completed' ? 'reopen' : 'complete' }, { onError: (e) => toastError(e) });
  const markAll = async () => {
    try {
      for (const t of incomplete) await tick.mutateAsync({ id: kase.id, taskId: t.id, action: 'complete' });
    } catch (e) {
      toastError(e);
    }
  };
  const transition = async (action: 'complete' | 'cancel') => {
    const message = action === 'complete' ? `Complete offboarding for ${name}? This terminates the employee.` : 'Cancel this offboarding case?';
    if (await confirm({ message })) move.mutate({ id: kase.id, action }, { onError: (e) => toastError(e) });
  };

  const taskTable = (categories: string[] | null) => {
    const list = categories ? tasks.filter((t) => categories.includes((t.category ?? '').toLowerCase())) : tasks;
    return (
      <div className="flex flex-col gap-2">
        {canManage && open && incomplete.length > 0 && (
          <Button size="sm" variant="secondary" className="self-start" disabled={tick.isPending} onClick={() => void markAll()}>Mark All Complete</Button>
        )}
        {list.length === 0 ? <p className="py-4 text-center text-sm text-text-muted">{categories ? 'No tasks in this category.' : 'No checklist tasks.'}</p> : (
          <table aria-label="Checklist" className="w-full text-left text-sm">
            <thead className="text-xs text-text-secondary uppercase"><tr><th className="py-1" /><th>Task</th><th>Owner</th><th>Status</th><th>Due Date</th></tr></thead>
            <tbody>
              {list.map((t) => (
                <tr key={t.id} className="border-t border-border" data-testid="offboarding-task">
                  <td className="py-1.5 pr-2">
                    {mayTick(t) && <input type="checkbox" aria-label={`${t.status === 'completed' ? 'Reopen' : 'Complete'} ${t.title}`} checked={t.status === 'completed'} disabled={tick.isPending} onChange={() => toggle(t)} />}
                  </td>
                  <td className={cn(t.status === 'completed' && 'line-through text-text-muted')}>{t.title}</td>
                  <td>{typeLabel(t.category)}</td>
                  <td>{t.status === 'completed' ? 'Completed' : t.status === 'in_progress' ? 'In Progress' : 'Pending'}</td>
                  <td>{formatCalendarDate(t.status === 'completed' ? t.completedAt : kase.lastWorkingDate)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </div>
    );
  };

  const activity = [
    { at: kase.createdAt, title: `Offboarding initiated (${typeLabel(kase.type)})` },
    ...tasks.filter((t) => t.status === 'completed' && t.completedAt).map((t) => ({ at: t.completedAt, title: `Completed: ${t.title}` })),
    ...(kase.status === 'completed' ? [{ at: kase.completedAt, title: 'Offboarding completed' }] : []),
    ...(kase.status === 'cancelled' ? [{ at: kase.updatedAt, title: 'Offboarding cancelled' }] : []),
  ].filter((a) => a.at).sort((a, b) => String(b.at).localeCompare(String(a.at)));

  const header = (
    <div className="mb-3 flex flex-col gap-3 text-sm">
      <div className="flex items-center justify-between">
        <span className="text-text-secondary">Last Working Day</span>
        <span>
          <b>{formatCalendarDate(kase.lastWorkingDate)}</b>{' '}
          {distance && <span className={distance.overdue ? 'text-error' : 'text-text-secondary'}>{distance.text}</span>}
        </span>
      </div>
      <ol aria-label="Offboarding steps" className="flex flex-wrap gap-2">
        {steps.map((s, n) => {
          const crossed = kase.status === 'cancelled' && n === steps.length - 1;
          return (
            <li key={s.label} aria-current={n === current ? 'step' : undefined} className={cn('flex items-center gap-1 rounded-full border px-2 py-0.5 text-xs', n === current ? 'border-primary text-primary' : 'border-border text-text-secondary')}>
              {s.done && <Check aria-label="done" className="size-3 text-success" />}
              {crossed && <X aria-label="cancelled" className="size-3 text-error" />}
              {s.label}
            </li>
          );
        })}
      </ol>
    </div>
  );

  return (
    <div className="flex w-full max-w-md shrink-0 flex-col gap-3">
      <DetailPanel
        title={name}
        statusLabel={<span className="rounded-full bg-primary/10 px-2 py-0.5 text-xs text-primary">{displayState(kase)}</span>}
        subtitle={employee ? [designationOf(employee), departmentOf(employee), employee.employeeNumber ?? null].map((p) => p || EMPTY).join('  •  ') : typeLabel(kase.type)}
        onClose={onClose}
        className="max-w-none"
        actions={
          <>
            {kase.employee?.id && (
              <Button variant="ghost" size="icon" className="size-8" aria-label="View employee" onClick={() => setActiveViewByName('employee-detail', { employeeId: kase.employee?.id ?? undefined })}>
                <Eye aria-hidden className="size-4" />
              </Button>
            )}
            {canManage && open && (
              <>
                <Button variant="ghost" size="icon" className="size-8" aria-label="Complete offboarding" disabled={move.isPending} onClick={() => void transition('complete')}>
                  <CheckCircle2 aria-hidden className="size-4" />
                </Button>
                <Button variant="ghost" size="icon" className="size-8" aria-label="Cancel case" disabled={move.isPending} onClick={() => void transition('cancel')}>
                  <XCircle aria-hidden className="size-4" />
                </Button>
              </>
            )}
          </>
        }
        tabs={[
          ...DETAIL_TABS.map((t) => ({ id: t.id, label: t.label, content: <>{header}{taskTable(t.categories)}</> })),
          { id: 'activity', label: 'Activity', content: <>{header}<ActivityList entries={activity} emptyText="No activity yet." /></> },
        ]}
      />
      {dialog}
    </div>
  );
}
