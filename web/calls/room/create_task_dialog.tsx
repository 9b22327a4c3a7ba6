import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, toast, toastError } from '@zentrova-one/ui';
import { getUserDisplayName } from '../../app/lib';
import { useMe, useUsers } from '../../app/query';
import {
  TASK_PRIORITIES,
  TASK_PRIORITY_LABELS,
  TASK_STATUSES,
  TASK_STATUS_LABELS,
  isProjectMember,
  listedProjects,
  useCreateTaskFromMessage,
  useProjects,
  type CreateTaskFromMessageInput,
  type TaskPriority,
  type TaskStatus,
} from '../../projects';

export const TASK_DIALOG_TEXT = {
  title: 'Create task',
  description: 'Turn this message into a task.',
  project: 'Project',
  noProjects: 'No projects available',
  taskTitle: 'Task title',
  details: 'Add a description…',
  status: 'Status',
  priority: 'Priority',
  assignee: 'Assignee',
  unassigned: 'Unassigned',
  startDate: 'Start date',
  dueDate: 'Due date',
  cancel: 'Cancel',
  create: 'Create task',
  creating: 'Creating…',
  created: (projectName: string) => `Task created in ${projectName}`,
  failed: "Couldn't create the task.",
};

/** Longest title taken whole from a message; a longer text is cut for the title and kept whole as the description. */
export const TASK_TITLE_LIMIT = 140;

export function taskFieldsFromMessage(content: string): { title: string; description: string } {
  const text = content.trim();
  if (text.length <= TASK_TITLE_LIMIT) return { title: text, description: '' };
  return { title: text.slice(0, TASK_TITLE_LIMIT).trimEnd(), description: text };
}

export interface TaskFromMessage {
  messageId: string;
  content: string;
}

const FIELD = 'h-9 w-full rounded-md border border-border bg-surface px-2 text-sm text-text';

/** A task in one of the member's projects, prefilled from a meeting chat message. A failure keeps what was typed. */
export function CreateTaskFromMessageDialog({ source, onClose }: { source: TaskFromMessage | null; onClose(): void }) {
  const me = useMe().data;
  const projects = useProjects().data;
  const offered = useMemo(() => listedProjects(projects).filter((p) => isProjectMember(p, me?.id)), [projects, me?.id]);
  const create = useCreateTaskFromMessage({ reportsErrors: true });

  const [projectId, setProjectId] = useState('');
  const [title, setTitle] = useState('');
  const [description, setDescription] = useState('');
  const [status, setStatus] = useState<TaskStatus>('todo');
  const [priority, setPriority] = useState<TaskPriority>('medium');
  const [assigneeId, setAssigneeId] = useState('');
  const [startDate, setStartDate] = useState('');
  const [dueDate, setDueDate] = useState('');

  useEffect(() => {
    if (!source) return;
    const fields = taskFieldsFromMessage(source.content);
    setTitle(fields.title);
    setDescription(fields.description);
    setStatus('todo');
    setPriority('medium');
    setAssigneeId('');
    setStartDate('');
    setDueDate('');
  }, [source]);

  const project = offered.find((p) => p.id === projectId) ?? offered[0] ?? null;
  const memberIds = useMemo(() => project?.members.map((m) => m.userId) ?? [], [project]);
  const members = useUsers(memberIds).data ?? [];
  const assignee = memberIds.includes(assigneeId) ? assigneeId : '';

  const submit = async () => {
    if (!source || !project) return;
    const body: CreateTaskFromMessageInput = { projectId: project.id, messageId: source.messageId, title: title.trim(), status, priority };
    if (description.trim()) body.description = description.trim();
    if (assignee) body.assigneeId = assignee;
    if (startDate) body.startDate = startDate;
    if (dueDate) body.dueDate = dueDate;
    try {
      await create.mutateAsync(body);
    } catch (error) {
      toastError(error, TASK_DIALOG_TEXT.failed);
      return;
    }
    toast.success(TASK_DIALOG_TEXT.created(project.name || 'project'));
    onClose();
  };

  return (
    <Dialog open={source !== null} onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="max-w-lg">
        <DialogHeader>
          <DialogTitle>{TASK_DIALOG_TEXT.title}</DialogTitle>
          <DialogDescription>{TASK_DIALOG_TEXT.description}</DialogDescription>
        </DialogHeader>
        <div className="grid gap-3">
          <Field label={TASK_DIALOG_TEXT.project}>
            {offered.length === 0 ? (
              <div className="text-sm text-text-muted">{TASK_DIALOG_TEXT.noProjects}</div>
            ) : (
              <select aria-label={TASK_DIALOG_TEXT.project} className={FIELD} value={project?.id ?? ''} onChange={(e) => setProjectId(e.target.value)}>
                {offered.map((p) => (
                  <option key={p.id} value={p.id}>
                    {p.name}
                  </option>
                ))}
              </select>
            )}
          </Field>
          <Input aria-label={TASK_DIALOG_TEXT.taskTitle} placeholder={TASK_DIALOG_TEXT.taskTitle} value={title} onChange={(e) => setTitle(e.target.value)} />
          <textarea
            aria-label={TASK_DIALOG_TEXT.details}
            placeholder={TASK_DIALOG_TEXT.details}
            value={description}
            rows={3}
            onChange={(e) => setDescription(e.target.value)}
            className="resize-y rounded-md border border-border bg-surface px-3 py-2 text-sm text-text outline-none placeholder:text-text-muted"
          />
          <div className="grid grid-cols-2 gap-3">
            <Field label={TASK_DIALOG_TEXT.status}>
              <select aria-label={TASK_DIALOG_TEXT.status} className={FIELD} value={status} onChange={(e) => setStatus(e.target.value as TaskStatus)}>
                {TASK_STATUSES.map((s) => (
                  <option key={s} value={s}>
                    {TASK_STATUS_LABELS[s]}
                  </option>
                ))}
              </select>
            </Field>
            <Field label={TASK_DIALOG_TEXT.priority}>
              <select aria-label={TASK_DIALOG_TEXT.priority} className={FIELD} value={priority} onChange={(e) => setPriority(e.target.value as TaskPriority)}>
                {TASK_PRIORITIES.map((p) => (
                  <option key={p} value={p}>
                    {TASK_PRIORITY_LABELS[p]}
                  </option>
                ))}
              </select>
            </Field>
            <Field label={TASK_DIALOG_TEXT.assignee}>
              <select aria-label={TASK_DIALOG_TEXT.assignee} className={FIELD} value={assignee} onChange={(e) => setAssigneeId(e.target.value)}>
                <option value="">{TASK_DIALOG_TEXT.unassigned}</option>
                {members.map((u) => (
                  <option key={u.id} value={u.id}>
                    {getUserDisplayName(u)}
                  </option>
                ))}
              </select>
            </Field>
            <div />
            <Field label={TASK_DIALOG_TEXT.startDate}>
              <input type="date" aria-label={TASK_DIALOG_TEXT.startDate} className={FIELD} value={startDate} onChange={(e) => setStartDate(e.target.value)} />
            </Field>
            <Field label={TASK_DIALOG_TEXT.dueDate}>
              <input type="date" aria-label={TASK_DIALOG_TEXT.dueDate} className={FIELD} value={dueDate} onChange={(e) => setDueDate(e.target.value)} />
            </Field>
          </div>
          <div className="flex justify-end gap-2">
            <Button variant="secondary" onClick={onClose}>
              {TASK_DIALOG_TEXT.cancel}
            </Button>
            <Button disabled={!project || title.trim() === '' || create.isPending} onClick={() => void submit()}>
              {create.isPending ? TASK_DIALOG_TEXT.creating : TASK_DIALOG_TEXT.create}
            </Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="grid gap-1">
      <span className="text-xs font-medium text-text-secondary">{label}</span>
      {children}
    </div>
  );
}
