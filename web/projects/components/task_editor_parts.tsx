/** What the task dialog, the task drawer and the new-task dialog share: the form state, the actions, the field grid and the activity list. */
import { useEffect, useMemo, useState } from 'react';
import { toastError } from '@zentrova-one/ui';
import type { Member } from '../../app/members';
import type { User } from '../../app/api';
import { copyToClipboard, useConfirm } from '../../app/bridge';
import { getUserDisplayName } from '../../app/lib';
import { usePermissions } from '../../app/permissions';
import { useUsers } from '../../app/query';
import { activityActionText, activityAuthor, assigneeLabel, capitalised, completeBody, duplicateBody, taskActivity, taskFormOf, type TaskForm } from '../lib/task_form';
import { taskLink } from '../lib/task_link';
import { useCreateTask, useDeleteTask, useMilestones, useProjectActivity, useSprints } from '../queries';
import { TASK_PRIORITIES, TASK_STATUSES, TASK_STATUS_LABELS, type Task, type TaskPriority, type TaskStatus, type UpdateTaskInput } from '../types';

export const EDITOR_TEXT = {
  titlePlaceholder: 'Task title',
  descriptionPlaceholder: 'Add a description…',
  status: 'Status',
  priority: 'Priority',
  assignee: 'Assignee',
  unassigned: 'Unassigned',
  startDate: 'Start date',
  dueDate: 'Due date',
  milestone: 'Milestone',
  noMilestone: 'No milestone',
  sprint: 'Sprint',
  noSprint: 'No sprint',
  activity: 'Activity',
  by: ' by ',
  markComplete: 'Mark complete',
  reopen: 'Reopen',
  duplicate: 'Duplicate',
  delete: 'Delete',
  copyLink: 'Copy link',
  copied: 'Copied',
  cancel: 'Cancel',
  confirmDelete: (title: string) => `Delete the task "${title}"? This cannot be undone.`,
} as const;
const T = EDITOR_TEXT;

export const editorFieldClass = 'h-9 w-full rounded-md border border-border bg-surface px-2 text-sm text-text disabled:opacity-60';

/** What an opener hands a task editor. */
export interface TaskEditorProps {
  task: Task | null;
  /** The organisation's members; the user map names them. */
  members: readonly Member[];
  usersById: ReadonlyMap<string, User>;
  onClose(): void;
  /** Sends the update; the opener closes the editor once it succeeds. */
  onSave(task: Task, body: UpdateTaskInput): Promise<unknown>;
}

/**
 * The form of one task and its actions. The form is filled from the task
 * once: the editors are keyed by task id, so another task starts afresh.
 */
export function useTaskEditor(task: Task, onClose: () => void, onSave: TaskEditorProps['onSave']) {
  const { can } = usePermissions();
  const [form, setForm] = useState<TaskForm>(() => taskFormOf(task));
  const [copied, setCopied] = useState(false);
  const duplicate = useCreateTask();
  const remove = useDeleteTask();
  const { confirm, dialog } = useConfirm();

  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), 2000);
    return () => clearTimeout(timer);
  }, [copied]);

  return {
    form,
    set: <K extends keyof TaskForm>(key: K, value: TaskForm[K]) => setForm((f) => ({ ...f, [key]: value })),
    canEdit: can('collaboration.task.edit'),
    canCreate: can('collaboration.task.create'),
    canDelete: can('collaboration.task.delete'),
    copied,
    copy: () => void copyToClipboard(taskLink(task.projectId, task.id)).then(() => setCopied(true), (error) => toastError(error)),
    complete: () => void onSave(task, completeBody(form)).catch(() => undefined),
    duplicate: () => duplicate.mutate(duplicateBody(task, form), { onSuccess: onClose }),
    duplicating: duplicate.isPending,
    // A slip of the mouse must not lose a task: ask first.
    remove: async () => {
      if (!(await confirm({ title: T.delete, message: T.confirmDelete(task.title), confirmLabel: T.delete }))) return;
      remove.mutate({ taskId: task.id, projectId: task.projectId }, { onSuccess: onClose });
    },
    removing: remove.isPending,
    confirmDialog: dialog,
  };
}

export function StatusSelect({ value, onChange, disabled, className }: { value: TaskStatus; onChange(v: TaskStatus): void; disabled?: boolean; className?: string }) {
  return (
    <select className={className ?? editorFieldClass} value={value} disabled={disabled} aria-label={T.status} onChange={(e) => onChange(e.target.value as TaskStatus)}>
      {TASK_STATUSES.map((s) => <option key={s} value={s}>{TASK_STATUS_LABELS[s]}</option>)}
    </select>
  );
}

export function PrioritySelect({ value, onChange, disabled, className }: { value: TaskPriority; onChange(v: TaskPriority): void; disabled?: boolean; className?: string }) {
  return (
    <select className={className ?? editorFieldClass} value={value} disabled={disabled} aria-label={T.priority} onChange={(e) => onChange(e.target.value as TaskPriority)}>
      {TASK_PRIORITIES.map((p) => <option key={p} value={p}>{capitalised(p)}</option>)}
    </select>
  );
}

export function AssigneeSelect(props: { value: string; onChange(v: string): void; members: readonly Member[]; usersById: ReadonlyMap<string, User>; disabled?: boolean }) {
  const options = useMemo(
    () =>
      props.members
        .map((m) => ({ id: m.userId, label: assigneeLabel(getUserDisplayName(props.usersById.get(m.userId), 'Member'), m.role?.name) }))
        .sort((a, b) => a.label.localeCompare(b.label)),
    [props.members, props.usersById],
  );
  return (
    <select className={editorFieldClass} value={props.value} disabled={props.disabled} aria-label={T.assignee} onChange={(e) => props.onChange(e.target.value)}>
      <option value="">{T.unassigned}</option>
      {options.map((o) => <option key={o.id} value={o.id}>{o.label}</option>)}
    </select>
  );
}

/** Milestone and sprint selects over the project's own lists, by name. */
export function PlanSelects({ projectId, form, set, disabled }: { projectId: string; form: TaskForm; set: ReturnType<typeof useTaskEditor>['set']; disabled?: boolean }) {
  const milestones = useMilestones(projectId).data ?? [];
  const sprints = useSprints(projectId).data ?? [];
  const byName = <R extends { name: string }>(list: readonly R[]) => [...list].sort((a, b) => a.name.localeCompare(b.name));
  return (
    <>
      <label className="flex flex-col gap-1 text-sm">
        {T.milestone}
        <select className={editorFieldClass} value={form.milestoneId} disabled={disabled} aria-label={T.milestone} onChange={(e) => set('milestoneId', e.target.value)}>
          <option value="">{T.noMilestone}</option>
          {byName(milestones).map((m) => <option key={m.id} value={m.id}>{m.name}</option>)}
        </select>
      </label>
      <label className="flex flex-col gap-1 text-sm">
        {T.sprint}
        <select className={editorFieldClass} value={form.sprintId} disabled={disabled} aria-label={T.sprint} onChange={(e) => set('sprintId', e.target.value)}>
          <option value="">{T.noSprint}</option>
          {byName(sprints).map((s) => <option key={s.id} value={s.id}>{s.name}</option>)}
        </select>
      </label>
    </>
  );
}

/** Status, priority, assignee, dates, milestone and sprint in a two-column grid. */
export function TaskFieldGrid(props: { projectId: string; form: TaskForm; set: ReturnType<typeof useTaskEditor>['set']; members: readonly Member[]; usersById: ReadonlyMap<string, User>; disabled?: boolean }) {
  const { form, set, disabled } = props;
  return (
    <div className="grid grid-cols-2 gap-3">
      <label className="flex flex-col gap-1 text-sm">
        {T.status}
        <StatusSelect value={form.status} onChange={(v) => set('status', v)} disabled={disabled} />
      </label>
      <label className="flex flex-col gap-1 text-sm">
        {T.priority}
        <PrioritySelect value={form.priority} onChange={(v) => set('priority', v)} disabled={disabled} />
      </label>
      <label className="col-span-2 flex flex-col gap-1 text-sm">
        {T.assignee}
        <AssigneeSelect value={form.assigneeId} onChange={(v) => set('assigneeId', v)} members={props.members} usersById={props.usersById} disabled={disabled} />
      </label>
      <label className="flex flex-col gap-1 text-sm">
        {T.startDate}
        <input type="date" className={editorFieldClass} aria-label={T.startDate} value={form.startDate} disabled={disabled} onChange={(e) => set('startDate', e.target.value)} />
      </label>
      <label className="flex flex-col gap-1 text-sm">
        {T.dueDate}
        <input type="date" className={editorFieldClass} aria-label={T.dueDate} value={form.dueDate} disabled={disabled} onChange={(e) => set('dueDate', e.target.value)} />
      </label>
      <PlanSelects projectId={props.projectId} form={form} set={set} disabled={disabled} />
    </div>
  );
}

/** The project's activity about this task; left out while there is none. */
export function TaskActivityList({ task, heading }: { task: Task; heading?: boolean }) {
  const pages = useProjectActivity(task.projectId).data;
  const entries = useMemo(() => taskActivity((pages?.pages ?? []).flatMap((page) => page.items), task.id), [pages, task.id]);
  const authorIds = useMemo(() => [...new Set(entries.map((e) => e.actorId))].sort(), [entries]);
  const users = useUsers(authorIds).data;
  if (entries.length === 0) return null;
  const author = (id: string) => activityAuthor(users?.find((u) => u.id === id));
  return (
    <section className="flex flex-col gap-1 text-sm" aria-label={T.activity}>
      {heading !== false && <h3 className="font-medium">{T.activity}</h3>}
      <ul className="flex flex-col gap-1 text-text-muted">
        {entries.map((e) => (
          <li key={e.id}>
            {activityActionText(e.action)}
            {T.by}
            {author(e.actorId)} · {new Date(e.createdAt).toLocaleString()}
          </li>
        ))}
      </ul>
    </section>
  );
}
