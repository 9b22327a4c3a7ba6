import { useMemo, useState } from 'react';
import { LogOut, UserMinus } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { setActiveViewByName } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import { Button, EmptyState, StatusBadge, cn, useConfirm } from '@zentrova-one/ui';
import { DetailPanel, EMPTY, ListPage, dayOf, formatCalendarDate, fullName, type ListColumn } from '@zentrova-one/kit';
import type { OffboardingCase, OffboardingTask } from '../../types';
import { useOffboardingCases, useSetOffboardingTaskStatus, useTransitionOffboardingCase } from '../../queries';
import { isOpenCase, mayResign, taskFigures } from '../../lib/lifecycle/offboarding';
import { InitiateOffboardingDialog, ResignationDialog, useInitiateEntry } from './offboarding_dialogs';
import { ExitInterviewSection, NoticeSection, NotesSection } from './offboarding_sections';

const backToTab = () => setActiveViewByName('hrms', { hrmsTab: 'offboarding' });

const nameOf = (c: OffboardingCase) => fullName(c.employee) || EMPTY;

/** The tasks by category, in the order each category first appears; "General" for a task without one. */
function byCategory(tasks: readonly OffboardingTask[]): Array<[string, OffboardingTask[]]> {
  const groups = new Map<string, OffboardingTask[]>();
  for (const t of tasks) {
    const key = t.category?.trim() || 'General';
    groups.set(key, [...(groups.get(key) ?? []), t]);
  }
  return [...groups];
}

/** The HR tab of exit cases: the table, a case's checklist and transitions, HR's initiate and an employee's resignation. */
export function OffboardingTab() {
  const { can } = usePermissions();
  const canManage = can('hrms.offboarding.manage');
  const cases = useOffboardingCases(can('hrms.offboarding.view'));
  const [picked, setPicked] = useState<string | null>(null);
  const initiate = useInitiateEntry(canManage, backToTab);
  const [resigning, setResigning] = useState(false);
  const all = useMemo(() => cases.data ?? [], [cases.data]);
  const selected = all.find((c) => c.id === picked) ?? null;

  if (!can('hrms.offboarding.view')) {
    return <EmptyState title="You don't have access to offboarding" description="Offboarding requires the hrms.offboarding.view permission." />;
  }

  const columns: ListColumn<OffboardingCase>[] = [
    { key: 'employee', header: 'Employee', cell: (c) => <span className="font-medium">{nameOf(c)}</span> },
    { key: 'type', header: 'Type', cell: (c) => c.type ?? EMPTY },
    { key: 'last', header: 'Last working day', cell: (c) => formatCalendarDate(c.lastWorkingDate) },
    { key: 'tasks', header: 'Tasks', cell: (c) => `${taskFigures(c).done}/${taskFigures(c).total}` },
    { key: 'status', header: 'Status', cell: (c) => <StatusBadge status={c.status} /> },
  ];

  return (
    <div className="flex flex-col gap-3" data-testid="offboarding-tab">
      <header className="flex flex-wrap items-center justify-between gap-2">
        <h2 className="text-lg font-semibold text-text">Offboarding cases</h2>
        <div className="flex gap-2">
          {canManage && <Button onClick={initiate.start}><UserMinus aria-hidden className="size-4" /> Initiate offboarding</Button>}
          {!cases.isPending && mayResign(all, canManage) && (
            <Button variant="secondary" onClick={() => setResigning(true)}><LogOut aria-hidden className="size-4" /> Submit resignation</Button>
          )}
        </div>
      </header>
      <ListPage
        rows={all}
        columns={columns}
        rowKey={(c) => c.id}
        label="Offboarding cases"
        perPage={10}
        loading={cases.isPending}
        error={cases.isError ? { message: humanizeError(cases.error), onRetry: () => void cases.refetch() } : null}
        activeKey={selected?.id ?? null}
        onRowClick={(c) => setPicked(picked === c.id ? null : c.id)}
        empty={<EmptyState title="No offboarding cases" description="Offboarding cases appear when an employee exit is initiated." />}
        aside={selected ? <OffboardingCasePanel key={selected.id} kase={selected} canManage={canManage} onClose={() => setPicked(null)} /> : undefined}
      />
      <InitiateOffboardingDialog open={initiate.open} onOpenChange={initiate.onOpenChange} preselectedEmployeeId={initiate.preselected} />
      <ResignationDialog open={resigning} onOpenChange={setResigning} />
    </div>
  );
}

function OffboardingCasePanel({ kase, canManage, onClose }: { kase: OffboardingCase; canManage: boolean; onClose: () => void }) {
  const tick = useSetOffboardingTaskStatus();
  const move = useTransitionOffboardingCase();
  const { confirm, dialog } = useConfirm();
  const open = isOpenCase(kase);
  const tasks = kase.tasks ?? [];
  const transition = async (action: 'complete' | 'cancel') => {
    const message = action === 'complete' ? `Complete offboarding for ${nameOf(kase)}? This terminates the employee.` : 'Cancel this offboarding case?';
    if (await confirm({ message })) move.mutate({ id: kase.id, action });
  };
  const checklist = tasks.length === 0 ? <p className="text-sm text-text-muted">No tasks.</p> : (
    <div className="flex flex-col gap-3">
      {byCategory(tasks).map(([category, list]) => (
        <section key={category} aria-label={category}>
          <h3 className="mb-1 text-xs font-semibold text-text-secondary uppercase">{category}</h3>
          <ul className="flex flex-col gap-1">
            {list.map((t) => {
              const done = t.status === 'completed';
              return (
                <li key={t.id} className="flex items-center justify-between gap-2 text-sm" data-testid="offboarding-tab-task">
                  <span>
                    <span className={cn(done && 'text-text-muted line-through')}>{t.title}</span>
                    {done && t.completedAt && <span className="ml-2 text-xs text-text-secondary">{formatCalendarDate(dayOf(t.completedAt))}</span>}
                  </span>
                  {canManage && open && (
                    <Button size="sm" variant="ghost" disabled={tick.isPending} aria-label={`${done ? 'Reopen' : 'Complete'} ${t.title}`}
                      onClick={() => tick.mutate({ id: kase.id, taskId: t.id, action: done ? 'reopen' : 'complete' })}>
                      {done ? 'Reopen' : 'Complete'}
                    </Button>
                  )}
                </li>
              );
            })}
          </ul>
        </section>
      ))}
    </div>
  );
  return (
    <>
      <DetailPanel
        title={nameOf(kase)}
        status={kase.status}
        subtitle={kase.reason ? `Reason: ${kase.reason}` : undefined}
        onClose={onClose}
        tabs={[{
          id: 'checklist',
          label: 'Checklist',
          content: (
            <div className="flex flex-col gap-3">
              {canManage && open && (
                <div className="flex flex-wrap gap-2">
                  <Button size="sm" disabled={move.isPending} onClick={() => void transition('complete')}>Complete offboarding</Button>
                  <Button size="sm" variant="secondary" disabled={move.isPending} onClick={() => void transition('cancel')}>Cancel case</Button>
                </div>
              )}
              {checklist}
            </div>
          ),
        },
        { id: 'notice', label: 'Notice', content: <NoticeSection kase={kase} editable={canManage && open} /> },
        { id: 'interview', label: 'Exit interview', content: <ExitInterviewSection kase={kase} editable={canManage && open} /> },
        { id: 'notes', label: 'Notes', content: <NotesSection kase={kase} editable={canManage && open} /> },
        ]}
      />
      {dialog}
    </>
  );
}
