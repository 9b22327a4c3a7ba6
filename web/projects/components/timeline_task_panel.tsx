/** The side panel of the task selected on the timeline: people, dates, workflow, progress, dependencies and files. */
import { Check, X } from 'lucide-react';
import { Button, UserAvatar } from '@zentrova-one/ui';
import type { User } from '../../app/api';
import { getUserDisplayName } from '../../app/lib';
import { useFile } from '../../app/query';
import { timelineProgress } from '../lib/timeline';
import { STATUS_COLORS, dueCountdown } from '../lib/timeline_layout';
import { capitalised } from '../lib/task_form';
import { useTaskAttachments, useTaskDependencies, useUpdateTask } from '../queries';
import { TASK_STATUS_LABELS, type Task } from '../types';
import { PrioritySelect, StatusSelect } from './task_editor_parts';

export const PANEL_TEXT = {
  label: 'Selected task',
  editTask: 'Edit task',
  close: 'Close',
  assignee: 'Assignee',
  unassigned: 'Unassigned',
  startDate: 'Start Date',
  dueDate: 'Due Date',
  left: 'd left',
  overdue: 'd overdue',
  status: 'Status',
  priority: 'Priority',
  progress: 'Progress',
  dependencies: 'Dependencies',
  noDependencies: 'No dependencies.',
  loading: 'Loading…',
  files: 'Files',
} as const;
const T = PANEL_TEXT;

/** Two-digit day, short month, numeric year; "—" without a date. */
export const cardDate = (day: Date | null) => (day ? day.toLocaleDateString(undefined, { day: '2-digit', month: 'short', year: 'numeric' }) : '—');

export interface TimelineTaskPanelProps {
  task: Task;
  tasks: readonly Task[];
  start: Date | null;
  due: Date | null;
  today: Date;
  phase: { name: string; color: string } | null;
  usersById: ReadonlyMap<string, User>;
  canEditTask: boolean;
  onEdit(task: Task): void;
  onClose(): void;
  onSelect(taskId: string): void;
}

export function TimelineTaskPanel(props: TimelineTaskPanelProps) {
  const { task, today } = props;
  const deps = useTaskDependencies(task.id);
  const attachments = useTaskAttachments(task.id).data ?? [];
  const update = useUpdateTask();
  const assignee = task.assigneeId ? props.usersById.get(task.assigneeId) : undefined;
  const countdown = dueCountdown(task, today);
  const progress = timelineProgress(task, today);
  const inProject = new Set(props.tasks.map((t) => t.id));
  const entries = deps.data
    ? [
        ...deps.data.dependencies.map((d) => ({ id: d.id, taskId: d.dependsOnTaskId, title: d.dependsOnTask.title, done: d.dependsOnTask.status === 'done', tag: 'FS' })),
        ...deps.data.blockedBy.map((d) => ({ id: d.id, taskId: d.taskId, title: d.task.title, done: d.task.status === 'done', tag: 'blocking' })),
      ]
    : null;
  const change = (body: { status?: Task['status']; priority?: Task['priority'] }) => update.mutate({ taskId: task.id, projectId: task.projectId, body });

  return (
    <aside className="flex w-[260px] shrink-0 flex-col gap-3 rounded-md border border-border p-3 text-sm xl:w-[300px]" aria-label={T.label}>
      <div className="flex items-start gap-2">
        <span className="rounded-full px-2 py-0.5 text-xs text-white" style={{ background: props.phase?.color ?? STATUS_COLORS[task.status] }}>
          {props.phase?.name ?? TASK_STATUS_LABELS[task.status]}
        </span>
        <Button className="ml-auto" variant="ghost" size="sm" onClick={() => props.onEdit(task)}>{T.editTask}</Button>
        <Button variant="ghost" size="icon" aria-label={T.close} onClick={props.onClose}><X /></Button>
      </div>
      <h3 className="font-semibold">{task.title}</h3>
      {task.description && <p className="whitespace-pre-line text-text-muted">{task.description}</p>}
      <Fact label={T.assignee}>
        {assignee ? (
          <span className="flex items-center gap-2">
            <UserAvatar user={assignee} className="size-6" />
            <span className="flex flex-col">
              <span>{getUserDisplayName(assignee)}</span>
              <span className="text-xs text-text-muted">{assignee.email}</span>
            </span>
          </span>
        ) : T.unassigned}
      </Fact>
      <Fact label={T.startDate}>{cardDate(props.start)}</Fact>
      <Fact label={T.dueDate}>
        {cardDate(props.due)}
        {countdown && <span className={countdown.overdue ? 'ml-2 text-error' : 'ml-2 text-text-muted'}>{countdown.days}{countdown.overdue ? T.overdue : T.left}</span>}
      </Fact>
      <Fact label={T.status}>
        {props.canEditTask ? <StatusSelect value={task.status} onChange={(status) => change({ status })} /> : TASK_STATUS_LABELS[task.status]}
      </Fact>
      <Fact label={T.priority}>
        {props.canEditTask ? <PrioritySelect value={task.priority ?? 'medium'} onChange={(priority) => change({ priority })} /> : capitalised(task.priority ?? 'medium')}
      </Fact>
      <Fact label={T.progress}>
        <span className="flex items-center gap-2">
          <span className="h-1.5 flex-1 overflow-hidden rounded bg-border">
            <span className="block h-full" style={{ width: `${progress}%`, background: STATUS_COLORS[task.status] }} />
          </span>
          {progress}%
        </span>
      </Fact>
      <section className="flex flex-col gap-1" aria-label={T.dependencies}>
        <h4 className="text-xs font-medium text-text-muted">
          {T.dependencies}
          {entries && ` · ${entries.length} ${entries.length === 1 ? 'task' : 'tasks'}`}
        </h4>
        {!entries && <p className="text-text-muted">{T.loading}</p>}
        {entries?.length === 0 && <p className="text-text-muted">{T.noDependencies}</p>}
        {entries?.map((e) => (
          <button key={`${e.tag}:${e.id}`} type="button" className="flex items-center gap-2 text-left hover:underline" onClick={() => inProject.has(e.taskId) && props.onSelect(e.taskId)}>
            <Check className={e.done ? 'size-3 text-success' : 'size-3 text-border'} aria-hidden />
            <span className="min-w-0 flex-1 truncate">{e.title}</span>
            <span className="rounded bg-surface-elevated px-1 text-[10px] uppercase text-text-muted">{e.tag}</span>
          </button>
        ))}
      </section>
      <section className="flex flex-col gap-1" aria-label={T.files}>
        <h4 className="text-xs font-medium text-text-muted">{T.files} · {attachments.length}</h4>
        <div className="flex flex-wrap gap-1">
          {attachments.map((a) => <FileChip key={a.id} fileId={a.fileId} />)}
        </div>
      </section>
    </aside>
  );
}

function Fact({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div className="flex flex-col gap-0.5">
      <span className="text-xs text-text-muted">{label}</span>
      <span>{children}</span>
    </div>
  );
}

function FileChip({ fileId }: { fileId: string }) {
  const file = useFile(fileId).data;
  return <span className="rounded-full bg-surface-elevated px-2 py-0.5 text-xs">{file?.originalName ?? `${fileId.slice(0, 8)}…`}</span>;
}
