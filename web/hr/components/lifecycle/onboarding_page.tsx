import { useMemo, useState, type ReactNode } from 'react';
import { Check, Eye, FileUp, KeyRound, LayoutList, Laptop, Mail, Pencil, Plus, ShieldCheck, UserRound, XCircle } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { setActiveViewByName } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, cn, toast, toastError, useConfirm } from '@zentrova-one/ui';
import { DetailPanel, EMPTY, ListPage, StatTile, formatCalendarDate, fullName, initials, plural, type ListColumn } from '@zentrova-one/kit';
import type { Employee, OnboardingInstance, OnboardingTask, OnboardingTemplate } from '../../types';
import { useCancelOnboardingInstance, useEmployee, useEmployees, useOnboardingInstances, useOnboardingTemplates, useSendOnboardingWelcomeEmail, useSetOnboardingTaskStatus } from '../../queries';
import {
  ONBOARDING_STATUS_LABEL, ONBOARDING_TABS, accessIcon, accessTasks, daysToStartText, departmentOf, designationOf, employeeOfInstance, isTaskDone, onboardingCounters,
  onboardingMatches, onboardingName, onboardingProgress, onboardingSteps, taskCategories, taskDate, taskStatusLabel, tasksOfTab, welcomeRecipient, type OnboardingTab,
} from '../../lib/lifecycle/onboarding';
import { EmployeeImportDialog } from '../people/employee_import_dialog';
import { OnboardingTemplateDialog } from './onboarding_template_dialog';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';

/** Employee onboarding: counters, the instances by state, a checklist with its stepper, and the side cards. */
export function OnboardingPage() {
  const { can } = usePermissions();
  const canManage = can('hrms.onboarding.manage');
  const instances = useOnboardingInstances();
  const employees = useEmployees({}, can('hrms.employee.view'));
  const [tab, setTab] = useState<OnboardingTab>('in_progress');
  const [search, setSearch] = useState('');
  const [picked, setPicked] = useState<string | null>(null);
  const [closed, setClosed] = useState(false);
  const [templatesOpen, setTemplatesOpen] = useState(false);
  const [importing, setImporting] = useState(false);

  const shown = useMemo(() => (instances.data ?? []).filter((i) => i.status !== 'cancelled'), [instances.data]);
  const people = useMemo(() => employees.data ?? [], [employees.data]);
  const rows = useMemo(
    () => shown.filter((i) => i.status === tab && onboardingMatches(i, employeeOfInstance(i, people), search)),
    [shown, tab, search, people],
  );
  const counters = onboardingCounters(shown);
  const selected = closed ? null : (rows.find((i) => i.id === picked) ?? rows[0] ?? null);
  const countOf = (t: OnboardingTab) => (t === 'completed' ? counters.completedThisMonth : shown.filter((i) => i.status === t).length);

  if (!can('hrms.onboarding.view')) {
    return <EmptyState title="You don't have access to onboarding" description="Onboarding requires the hrms.onboarding.view permission." />;
  }

  const columns: ListColumn<OnboardingInstance>[] = [
    {
      key: 'name', header: 'Employee', cell: (i) => (
        <span className="flex items-center gap-2">
          <span aria-hidden className="flex size-8 items-center justify-center rounded-full bg-primary/10 text-xs font-semibold text-primary">{initials(onboardingName(i))}</span>
          <span className="font-medium">{onboardingName(i)}</span>
        </span>
      ),
    },
    { key: 'designation', header: 'Designation', cell: (i) => designationOf(employeeOfInstance(i, people)) ?? i.template?.name ?? EMPTY },
    { key: 'joining', header: 'Joining', cell: (i) => `Joining on ${formatCalendarDate(i.startDate)}` },
    { key: 'progress', header: 'Progress', cell: (i) => `${onboardingProgress(i).pct}%` },
  ];

  return (
    <div className="flex flex-col gap-4" data-testid="onboarding-page">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-text">Employee Onboarding</h1>
          <p className="text-sm text-text-secondary">Set up new employees for success with a smooth, structured onboarding process.</p>
        </div>
        <div className="flex gap-2">
          {can('hrms.employee.create') && <Button variant="secondary" onClick={() => setImporting(true)}><FileUp aria-hidden className="size-4" /> Import CSV</Button>}
          <Button variant="secondary" onClick={() => setTemplatesOpen(true)}><LayoutList aria-hidden className="size-4" /> Templates</Button>
        </div>
      </header>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatTile label="In Progress" value={counters.inProgress} />
        <StatTile label="Completed" value={counters.completedThisMonth} note="This Month" />
        <StatTile label="Scheduled" value={counters.scheduled} />
        <StatTile label="Overdue" value={counters.overdue} />
      </div>
      <ListPage
        rows={rows}
        columns={columns}
        rowKey={(i) => i.id}
        label="Onboarding"
        perPage={10}
        summary="dash"
        resetKey={[tab, search]}
        loading={instances.isPending}
        error={instances.isError ? { message: humanizeError(instances.error), onRetry: () => void instances.refetch() } : null}
        activeKey={selected?.id ?? null}
        onRowClick={(i) => {
          setPicked(i.id);
          setClosed(false);
        }}
        toolbar={
          <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
            <div role="tablist" aria-label="Onboarding states" className="flex gap-1">
              {ONBOARDING_TABS.map((t) => (
                <button
                  key={t.id} type="button" role="tab" aria-selected={tab === t.id}
                  onClick={() => {
                    setTab(t.id);
                    setPicked(null);
                    setClosed(false);
                  }}
                  className={cn('rounded-md px-3 py-1.5 text-sm', tab === t.id ? 'bg-primary text-primary-foreground' : 'text-text-secondary hover:bg-surface')}
                >
                  {`${t.label} (${countOf(t.id)})`}
                </button>
              ))}
            </div>
            <input aria-label="Search employee" placeholder="Search employee..." value={search} onChange={(e) => setSearch(e.target.value)} className={`${field} w-64`} />
          </div>
        }
        empty={<p className="py-6 text-center text-sm text-text-muted">{shown.length === 0 ? 'No onboardings yet.' : 'Nothing matches this tab.'}</p>}
        aside={
          instances.isPending || instances.isError ? undefined : selected ? (
            <OnboardingDetail key={`${selected.id}-${tab}`} instance={selected} canManage={canManage} onClose={() => setClosed(true)} />
          ) : (
            <aside className="w-full max-w-md shrink-0 rounded-lg border border-border p-6 text-center">
              <p className="font-medium text-text">No onboarding selected</p>
              <p className="text-sm text-text-secondary">Pick an employee on the left to review their checklist.</p>
            </aside>
          )
        }
      />
      <TemplatesDialog open={templatesOpen} onOpenChange={setTemplatesOpen} canManage={canManage} />
      {importing && <EmployeeImportDialog open={importing} onOpenChange={setImporting} />}
    </div>
  );
}

function TemplatesDialog({ open, onOpenChange, canManage }: { open: boolean; onOpenChange: (open: boolean) => void; canManage: boolean }) {
  const templates = useOnboardingTemplates(open);
  const list = templates.data ?? [];
  // The template being edited; `null` for a new one.
  const [editing, setEditing] = useState<OnboardingTemplate | null | undefined>(undefined);
  return (
    <>
      <Dialog open={open && editing === undefined} onOpenChange={onOpenChange}>
        <DialogContent>
          <DialogHeader>
            <DialogTitle>Onboarding templates</DialogTitle>
            <DialogDescription>Checklists applied when a new joiner starts onboarding.</DialogDescription>
          </DialogHeader>
          {templates.isError ? <p role="alert" className="text-sm text-error">{humanizeError(templates.error)}</p> : list.length === 0 ? (
            <p className="text-sm text-text-muted">{templates.isPending ? 'Loading…' : 'No templates yet — the default checklist is used.'}</p>
          ) : (
            <ul className="flex flex-col gap-2">
              {list.map((t) => (
                <li key={t.id} className="flex items-center justify-between gap-2 rounded-md border border-border px-3 py-2">
                  <div>
                    <p className="font-medium">{t.name}</p>
                    <p className="text-xs text-text-secondary">{`${plural(t.tasks?.length ?? 0, 'task')} · ${t.isActive === false ? 'Inactive' : 'Active'}`}</p>
                  </div>
                  {canManage && (
                    <Button variant="ghost" size="icon" className="size-8" aria-label={`Edit template ${t.name}`} onClick={() => setEditing(t)}>
                      <Pencil aria-hidden className="size-4" />
                    </Button>
                  )}
                </li>
              ))}
            </ul>
          )}
          {canManage && <Button variant="secondary" className="self-start" onClick={() => setEditing(null)}><Plus aria-hidden className="size-4" /> New template</Button>}
        </DialogContent>
      </Dialog>
      {open && editing !== undefined && <OnboardingTemplateDialog template={editing} onClose={() => setEditing(undefined)} />}
    </>
  );
}

function OnboardingDetail({ instance, canManage, onClose }: { instance: OnboardingInstance; canManage: boolean; onClose: () => void }) {
  const { can } = usePermissions();
  const fresh = useEmployee(instance.employeeId ?? null, can('hrms.employee.view'));
  const employee: Employee | undefined = fresh.data ?? undefined;
  const tick = useSetOnboardingTaskStatus();
  const cancel = useCancelOnboardingInstance();
  const { confirm, dialog } = useConfirm();
  const name = onboardingName(instance);
  const tasks = instance.tasks ?? [];
  const progress = onboardingProgress(instance);
  const { steps, current } = onboardingSteps(instance);
  const closedInstance = instance.status === 'completed' || instance.status === 'cancelled';
  const open = tasks.filter((t) => !isTaskDone(t));

  const toggle = (t: OnboardingTask) => tick.mutate({ id: instance.id, taskId: t.id, action: isTaskDone(t) ? 'reopen' : 'complete' }, { onError: (e) => toastError(e) });
  const markAll = async () => {
    try {
      for (const t of open) await tick.mutateAsync({ id: instance.id, taskId: t.id, action: 'complete' });
    } catch (e) {
      toastError(e);
    }
  };
  const askCancel = async () => {
    if (await confirm({ message: `Cancel onboarding for ${name}?` })) cancel.mutate(instance.id, { onError: (e) => toastError(e) });
  };

  const taskTable = (list: OnboardingTask[]) => (
    <div className="flex flex-col gap-2">
      <div className="flex items-center justify-between gap-2 text-sm">
        <span>{`${progress.done} of ${progress.total} completed`}</span>
        <span className="text-text-secondary">{`${progress.pct}%`}</span>
      </div>
      <div className="h-2 rounded-full bg-surface" aria-hidden><div className="h-2 rounded-full bg-primary" style={{ width: `${progress.pct}%` }} /></div>
      {canManage && !closedInstance && open.length > 0 && (
        <Button size="sm" variant="secondary" className="self-start" disabled={tick.isPending} onClick={() => void markAll()}>Mark All Complete</Button>
      )}
      {list.length === 0 ? <p className="py-4 text-center text-sm text-text-muted">No tasks in this section.</p> : (
        <table aria-label="Checklist" className="w-full text-left text-sm">
          <thead className="text-xs text-text-secondary uppercase"><tr><th className="py-1">#</th><th>Task</th><th>Owner</th><th>Status</th><th>Due Date</th></tr></thead>
          <tbody>
            {list.map((t, n) => (
              <tr key={t.id} className="border-t border-border" data-testid="onboarding-task">
                <td className="py-1.5 pr-2">
                  {canManage ? (
                    <input type="checkbox" aria-label={`${isTaskDone(t) ? 'Reopen' : 'Complete'} ${t.title}`} checked={isTaskDone(t)} disabled={tick.isPending} onChange={() => toggle(t)} />
                  ) : n + 1}
                </td>
                <td className={cn(isTaskDone(t) && 'line-through text-text-muted')}>{t.title}</td>
                <td>{t.category?.trim() || EMPTY}</td>
                <td>{taskStatusLabel(t)}</td>
                <td>{formatCalendarDate(taskDate(t))}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </div>
  );

  const categories = taskCategories(tasks);
  const header = (
    <div className="mb-3 flex flex-col gap-3 text-sm">
      <div className="flex items-center justify-between">
        <span className="text-text-secondary">Joining Date</span>
        <span><b>{formatCalendarDate(instance.startDate)}</b> <span className="text-text-secondary">{daysToStartText(instance.startDate)}</span></span>
      </div>
      <ol aria-label="Onboarding steps" className="flex flex-wrap gap-2">
        {steps.map((s, n) => (
          <li key={s} aria-current={n === current ? 'step' : undefined} className={cn('flex items-center gap-1 rounded-full border px-2 py-0.5 text-xs', n === current ? 'border-primary text-primary' : 'border-border text-text-secondary')}>
            {n < current && <Check aria-label="done" className="size-3 text-success" />}
            {s}
          </li>
        ))}
      </ol>
    </div>
  );

  return (
    <div className="flex w-full max-w-md shrink-0 flex-col gap-3">
      <DetailPanel
        title={name}
        statusLabel={<span className="rounded-full bg-primary/10 px-2 py-0.5 text-xs text-primary">{ONBOARDING_STATUS_LABEL[instance.status] ?? instance.status}</span>}
        subtitle={[designationOf(employee), departmentOf(employee), employee?.employeeNumber ?? null].map((p) => p || EMPTY).join(' • ')}
        onClose={onClose}
        className="max-w-none"
        actions={
          <>
            {instance.employeeId && (
              <Button variant="ghost" size="icon" className="size-8" aria-label="View employee profile" onClick={() => setActiveViewByName('employee-detail', { employeeId: instance.employeeId! })}>
                <Eye aria-hidden className="size-4" />
              </Button>
            )}
            {canManage && !closedInstance && (
              <Button variant="ghost" size="icon" className="size-8" aria-label="Cancel onboarding" disabled={cancel.isPending} onClick={() => void askCancel()}>
                <XCircle aria-hidden className="size-4" />
              </Button>
            )}
          </>
        }
        tabs={[
          { id: 'Tasks', label: 'Tasks', content: <>{header}{taskTable(tasks)}</> },
          ...(categories.length ? categories : ['Checklist']).map((c) => ({ id: c, label: c, content: <>{header}{taskTable(tasksOfTab(tasks, c))}</> })),
        ]}
      />
      <EmployeePreview instance={instance} employee={employee} />
      <AccessCard tasks={tasks} />
      <WelcomeCard instance={instance} employee={employee} name={name} canManage={canManage} />
      {dialog}
    </div>
  );
}

function Card({ title, children, action }: { title: string; children: ReactNode; action?: ReactNode }) {
  return (
    <section aria-label={title} className="rounded-lg border border-border bg-surface-elevated p-4 text-sm">
      <div className="mb-2 flex items-center justify-between"><h3 className="font-semibold">{title}</h3>{action}</div>
      {children}
    </section>
  );
}

function EmployeePreview({ instance, employee }: { instance: OnboardingInstance; employee: Employee | undefined }) {
  const { can } = usePermissions();
  const rows: Array<[string, string]> = [
    ['Full Name', onboardingName(instance)],
    ['Email', employee?.workEmail || instance.candidateEmail || EMPTY],
    ['Department', departmentOf(employee) ?? EMPTY],
    ['Designation', designationOf(employee) ?? EMPTY],
    ['Reporting Manager', fullName(employee?.manager) || EMPTY],
    ['Joining Date', formatCalendarDate(instance.startDate)],
  ];
  return (
    <Card
      title="Employee Preview"
      action={instance.employeeId && can('hrms.employee.edit') ? <Button size="sm" variant="ghost" onClick={() => setActiveViewByName('employee-detail', { employeeId: instance.employeeId! })}>Edit</Button> : undefined}
    >
      <dl className="grid grid-cols-2 gap-1">
        {rows.map(([k, v]) => <div key={k} className="contents"><dt className="text-text-muted">{k}</dt><dd>{v}</dd></div>)}
      </dl>
    </Card>
  );
}

const ACCESS_ICONS = { mail: Mail, device: Laptop, security: ShieldCheck, account: KeyRound } as const;

function AccessCard({ tasks }: { tasks: readonly OnboardingTask[] }) {
  const list = accessTasks(tasks);
  return (
    <Card title="Access Provisioning">
      {list.length === 0 ? <p className="text-text-muted">No access or account tasks on this checklist.</p> : (
        <ul className="flex flex-col gap-1">
          {list.map((t) => {
            const Icon = ACCESS_ICONS[accessIcon(t.title)] ?? UserRound;
            return (
              <li key={t.id} className="flex items-center justify-between gap-2">
                <span className="flex items-center gap-2"><Icon aria-hidden className="size-4 text-text-secondary" />{t.title}</span>
                <span className={isTaskDone(t) ? 'text-success' : 'text-text-muted'}>{isTaskDone(t) ? 'Ready' : 'Pending'}</span>
              </li>
            );
          })}
        </ul>
      )}
    </Card>
  );
}

function WelcomeCard({ instance, employee, name, canManage }: { instance: OnboardingInstance; employee: Employee | undefined; name: string; canManage: boolean }) {
  const send = useSendOnboardingWelcomeEmail();
  const to = welcomeRecipient(instance, employee);
  const go = () =>
    send.mutate({ id: instance.id }, {
      onSuccess: (answer) => toast.success(`Welcome email sent to ${(answer?.emails ?? []).join(' & ')}`),
      onError: (e) => toast.error(humanizeError(e, "Couldn't send the welcome email.")),
    });
  return (
    <Card title="Send Welcome Email">
      <p className="mb-2 text-text-secondary">{`Send a personalized welcome email to ${name}.`}</p>
      <Button size="sm" disabled={!canManage || !to || send.isPending} onClick={go}><Mail aria-hidden className="size-4" /> {send.isPending ? 'Sending…' : 'Send Now'}</Button>
    </Card>
  );
}
