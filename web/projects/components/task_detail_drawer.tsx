import { useEffect, useState } from 'react';
import { Copy, X } from 'lucide-react';
import { Button, Input, cn, toastError } from '@zentrova-one/ui';
import type { User } from '../../app/api';
import { copyToClipboard, useConfirm } from '../../app/bridge';
import { getUserDisplayName } from '../../app/lib';
import { usePermissions } from '../../app/permissions';
import { taskLink } from '../lib/task_link';
import { useCreateTask, useDeleteTask, useMilestones, useSprints } from '../queries';
import { TASK_PRIORITIES, TASK_STATUSES, TASK_STATUS_LABELS, type Task, type TaskPriority, type TaskStatus, type UpdateTaskInput } from '../types';

export const DRAWER_TEXT = {
  label: 'Task details',
  project: 'Project',
  copyLink: 'Copy task link',
  copied: 'Copied',
  close: 'Close task details',
  titlePlaceholder: 'Task title',
  descriptionPlaceholder: 'Add a description…',
  details: 'Details',
  description: 'Description',
  assignee: 'Assignee',
  unassigned: 'Unassigned',
  startDate: 'Start date',
  dueDate: 'Due date',
  milestone: 'Milestone',
  noMilestone: 'No milestone',
  sprint: 'Sprint',
  noSprint: 'No sprint',
  status: 'Status',
  priority: 'Priority',
  markComplete: 'Mark complete',
  reopen: 'Reopen',
  duplicate: 'Duplicate',
  delete: 'Delete',
  update: 'Update',
  copySuffix: ' (copy)',
  confirmDelete: (title: string) => `Delete the task "${title}"? This cannot be undone.`,
} as const;
const T = DRAWER_TEXT;

const capitalised = (value: string) => value.charAt(0).toUpperCase() + value.slice(1);
const day = (value: string | null | undefined) => (value ?? '').slice(0, 10);

interface Form {
  title: string;
  description: string;
  status: TaskStatus;
  priority: TaskPriority;
  assigneeId: string;
  startDate: string;
  dueDate: string;
  milestoneId: string;
  sprintId: string;
}

const formOf = (task: Task): Form => ({
  title: task.title,
  description: task.description ?? '',
  status: task.status ?? 'todo',
  priority: task.priority ?? 'medium',
  assigneeId: task.assigneeId ?? '',
  startDate: day(task.startDate),
  dueDate: day(task.dueDate),
  milestoneId: task.milestoneId ?? '',
  sprintId: task.sprintId ?? '',
});

/** What saving sends: every field, with an emptied one as null. */
export function saveBody(form: Form): UpdateTaskInput {
  return {
    title: form.title.trim(),
    description: form.description.trim() || null,
    status: form.status,
    priority: form.priority,
    assigneeId: form.assigneeId || null,
    milestoneId: form.milestoneId || null,
    sprintId: form.sprintId || null,
    startDate: form.startDate || null,
    dueDate: form.dueDate || null,
  };
}

const fieldClass = 'h-9 w-full rounded-md border border-border bg-surface px-2 text-sm text-text disabled:opacity-60';

export interface TaskDetailDrawerProps {
  task: Task | null;
  projectName?: string;
  members: readonly User[];
  onClose(): void;
  onSave(task: Task, body: UpdateTaskInput): Promise<unknown>;
}

/** One task as a drawer from the right edge; it exists only while a task is given. */
export function TaskDetailDrawer(props: TaskDetailDrawerProps) {
  if (!props.task) return null;
  return <Drawer {...props} task={props.task} key={props.task.id} />;
}

function Drawer({ task, projectName, members, onClose, onSave }: TaskDetailDrawerProps & { task: Task }) {
  const { can } = usePermissions();
  const canEdit = can('collaboration.task.edit');
  const [form, setForm] = useState(() => formOf(task));
  const [shown, setShown] = useState(false);
  const [copied, setCopied] = useState(false);
  const milestones = useMilestones(task.projectId).data ?? [];
  const sprints = useSprints(task.projectId).data ?? [];
  const duplicate = useCreateTask();
  const remove = useDeleteTask();
  const { confirm, dialog } = useConfirm();
  const set = <K extends keyof Form>(key: K, value: Form[K]) => setForm((f) => ({ ...f, [key]: value }));

  useEffect(() => {
    const frame = requestAnimationFrame(() => setShown(true));
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && onClose();
    window.addEventListener('keydown', onKey);
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener('keydown', onKey);
    };
  }, [onClose]);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), 2000);
    return () => clearTimeout(timer);
  }, [copied]);

  const shortId = `#${task.id.slice(0, 8).toUpperCase()}`;
  const priorityTone = form.priority === 'urgent' || form.priority === 'high' ? 'text-error' : form.priority === 'medium' ? 'text-warning' : 'text-success';

  const copy = () => void copyToClipboard(taskLink(task.projectId, task.id)).then(() => setCopied(true), (error) => toastError(error));
  const duplicateTask = () => {
    const title = `${form.title.trim() || task.title}${T.copySuffix}`;
    const description = form.description.trim();
    duplicate.mutate(
      {
        projectId: task.projectId,
        title,
        ...(description ? { description } : {}),
        ...(form.assigneeId ? { assigneeId: form.assigneeId } : {}),
        priority: form.priority,
        ...(form.startDate ? { startDate: form.startDate } : {}),
        ...(form.dueDate ? { dueDate: form.dueDate } : {}),
        status: form.status,
      },
      { onSuccess: onClose },
    );
  };
  const deleteTask = async () => {
    if (!(await confirm({ title: T.delete, message: T.confirmDelete(task.title), confirmLabel: T.delete }))) return;
    remove.mutate({ taskId: task.id, projectId: task.projectId }, { onSuccess: onClose });
  };

  return (
    <div className="fixed inset-0 z-40">
      <div className="absolute inset-0 bg-black/40" onClick={onClose} data-testid="drawer-backdrop" />
      <aside
        role="dialog"
        aria-label={T.label}
        className={cn(
          'absolute right-0 top-0 flex h-full w-full max-w-[520px] flex-col bg-surface shadow-xl transition-transform duration-200',
          shown ? 'translate-x-0' : 'translate-x-full',
        )}
      >
        <header className="flex items-center gap-2 border-b border-border px-4 py-3 text-sm text-text-muted">
          <span className="truncate">{projectName ?? T.project}</span>
          <span>· {shortId}</span>
          <Button variant="ghost" size="icon" className="ml-auto" aria-label={T.copyLink} title={copied ? T.copied : 'Copy link'} onClick={copy}>
            <Copy />
          </Button>
          <Button variant="ghost" size="icon" aria-label={T.close} onClick={onClose}>
            <X />
          </Button>
        </header>
        <div className="flex flex-1 flex-col gap-4 overflow-y-auto p-4">
          <Input className="text-lg font-semibold" value={form.title} placeholder={T.titlePlaceholder} disabled={!canEdit} onChange={(e) => set('title', e.target.value)} aria-label={T.titlePlaceholder} />
          <div className="flex items-center gap-2">
            <select className={cn(fieldClass, 'w-auto rounded-full')} value={form.status} disabled={!canEdit} aria-label={T.status} onChange={(e) => set('status', e.target.value as TaskStatus)}>
              {TASK_STATUSES.map((s) => <option key={s} value={s}>{TASK_STATUS_LABELS[s]}</option>)}
            </select>
            <select className={cn(fieldClass, 'w-auto rounded-full', priorityTone)} value={form.priority} disabled={!canEdit} aria-label={T.priority} onChange={(e) => set('priority', e.target.value as TaskPriority)}>
              {TASK_PRIORITIES.map((p) => <option key={p} value={p}>{capitalised(p)}</option>)}
            </select>
            <span className="ml-auto text-xs text-text-muted">{shortId}</span>
          </div>
          <section className="grid grid-cols-2 gap-3 text-sm">
            <h3 className="col-span-2 font-medium">{T.details}</h3>
            <div className="col-span-2 text-text-muted">{T.project}: {projectName ?? '—'}</div>
            <label className="col-span-2 flex flex-col gap-1">
              {T.assignee}
              <select className={fieldClass} value={form.assigneeId} disabled={!canEdit} onChange={(e) => set('assigneeId', e.target.value)}>
                <option value="">{T.unassigned}</option>
                {members.map((m) => <option key={m.id} value={m.id}>{getUserDisplayName(m)}</option>)}
              </select>
            </label>
            <label className="flex flex-col gap-1">
              {T.startDate}
              <Input type="date" value={form.startDate} disabled={!canEdit} onChange={(e) => set('startDate', e.target.value)} />
            </label>
            <label className="flex flex-col gap-1">
              {T.dueDate}
              <Input type="date" value={form.dueDate} disabled={!canEdit} onChange={(e) => set('dueDate', e.target.value)} />
            </label>
            <label className="flex flex-col gap-1">
              {T.milestone}
              <select className={fieldClass} value={form.milestoneId} disabled={!canEdit} onChange={(e) => set('milestoneId', e.target.value)}>
                <option value="">{T.noMilestone}</option>
                {[...milestones].sort((a, b) => a.name.localeCompare(b.name)).map((m) => <option key={m.id} value={m.id}>{m.name}</option>)}
              </select>
            </label>
            <label className="flex flex-col gap-1">
              {T.sprint}
              <select className={fieldClass} value={form.sprintId} disabled={!canEdit} onChange={(e) => set('sprintId', e.target.value)}>
                <option value="">{T.noSprint}</option>
                {[...sprints].sort((a, b) => a.name.localeCompare(b.name)).map((s) => <option key={s.id} value={s.id}>{s.name}</option>)}
              </select>
            </label>
          </section>
          <section className="flex flex-col gap-1 text-sm">
            <h3 className="font-medium">{T.description}</h3>
            <textarea className={cn(fieldClass, 'h-28 py-1')} value={form.description} placeholder={T.descriptionPlaceholder} disabled={!canEdit} onChange={(e) => set('description', e.target.value)} />
          </section>
        </div>
        <footer className="flex flex-wrap gap-2 border-t border-border p-3">
          {canEdit && (
            <Button variant="secondary" size="sm" onClick={() => void onSave(task, { status: form.status === 'done' ? 'todo' : 'done' })}>
              {form.status === 'done' ? T.reopen : T.markComplete}
            </Button>
          )}
          {can('collaboration.task.create') && (
            <Button variant="ghost" size="sm" disabled={duplicate.isPending} onClick={duplicateTask}>{T.duplicate}</Button>
          )}
          {can('collaboration.task.delete') && (
            <Button variant="ghost" size="sm" disabled={remove.isPending} onClick={() => void deleteTask()}>{T.delete}</Button>
          )}
          <Button className="ml-auto" size="sm" disabled={!canEdit || !form.title.trim()} onClick={() => void onSave(task, saveBody(form))}>
            {T.update}
          </Button>
        </footer>
      </aside>
      {dialog}
    </div>
  );
}
