/** One task as a drawer from the right edge; the same editor as the task dialog. */
import { useEffect, useState } from 'react';
import { Copy, X } from 'lucide-react';
import { Button, Input, UserAvatar, cn } from '@zentrova-one/ui';
import { saveBody } from '../lib/task_form';
import type { Task } from '../types';
import { TaskAttachmentsPanel } from './task_attachments_panel';
import { AssigneeSelect, EDITOR_TEXT, PlanSelects, PrioritySelect, StatusSelect, TaskActivityList, editorFieldClass, useTaskEditor, type TaskEditorProps } from './task_editor_parts';

export const DRAWER_TEXT = {
  label: 'Task details',
  project: 'Project',
  copyLink: 'Copy task link',
  close: 'Close task details',
  details: 'Details',
  description: 'Description',
  update: 'Update',
} as const;
const T = DRAWER_TEXT;
const E = EDITOR_TEXT;

export interface TaskDetailDrawerProps extends TaskEditorProps {
  projectName?: string;
}

/** It exists only while a task is given. */
export function TaskDetailDrawer(props: TaskDetailDrawerProps) {
  if (!props.task) return null;
  return <Drawer {...props} task={props.task} key={props.task.id} />;
}

function Drawer({ task, projectName, members, usersById, onClose, onSave }: TaskDetailDrawerProps & { task: Task }) {
  const editor = useTaskEditor(task, onClose, onSave);
  const { form, set, canEdit } = editor;
  const [shown, setShown] = useState(false);

  useEffect(() => {
    const frame = requestAnimationFrame(() => setShown(true));
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && onClose();
    window.addEventListener('keydown', onKey);
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener('keydown', onKey);
    };
  }, [onClose]);

  const shortId = `#${task.id.slice(0, 8).toUpperCase()}`;
  const priorityTone = form.priority === 'urgent' || form.priority === 'high' ? 'text-error' : form.priority === 'medium' ? 'text-warning' : 'text-success';
  const pill = cn(editorFieldClass, 'w-auto rounded-full');
  const assignee = form.assigneeId ? usersById.get(form.assigneeId) : undefined;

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
          <Button variant="ghost" size="icon" className="ml-auto" aria-label={T.copyLink} title={editor.copied ? E.copied : E.copyLink} onClick={editor.copy}>
            <Copy />
          </Button>
          <Button variant="ghost" size="icon" aria-label={T.close} onClick={onClose}>
            <X />
          </Button>
        </header>
        <div className="flex flex-1 flex-col gap-4 overflow-y-auto p-4">
          <Input className="text-lg font-semibold" value={form.title} placeholder={E.titlePlaceholder} disabled={!canEdit} onChange={(e) => set('title', e.target.value)} aria-label={E.titlePlaceholder} />
          <div className="flex items-center gap-2">
            <StatusSelect className={pill} value={form.status} disabled={!canEdit} onChange={(v) => set('status', v)} />
            <PrioritySelect className={cn(pill, priorityTone)} value={form.priority} disabled={!canEdit} onChange={(v) => set('priority', v)} />
            <span className="ml-auto text-xs text-text-muted">{shortId}</span>
          </div>
          <section className="grid grid-cols-2 gap-3 text-sm">
            <h3 className="col-span-2 font-medium">{T.details}</h3>
            <div className="col-span-2 text-text-muted">{T.project}: {projectName ?? '—'}</div>
            <label className="col-span-2 flex flex-col gap-1">
              {E.assignee}
              <span className="flex items-center gap-2">
                {assignee && <UserAvatar user={assignee} className="size-7" />}
                <AssigneeSelect value={form.assigneeId} onChange={(v) => set('assigneeId', v)} members={members} usersById={usersById} disabled={!canEdit} />
              </span>
            </label>
            <label className="flex flex-col gap-1">
              {E.startDate}
              <Input type="date" aria-label={E.startDate} value={form.startDate} disabled={!canEdit} onChange={(e) => set('startDate', e.target.value)} />
            </label>
            <label className="flex flex-col gap-1">
              {E.dueDate}
              <Input type="date" aria-label={E.dueDate} value={form.dueDate} disabled={!canEdit} onChange={(e) => set('dueDate', e.target.value)} />
            </label>
            <PlanSelects projectId={task.projectId} form={form} set={set} disabled={!canEdit} />
          </section>
          <section className="flex flex-col gap-1 text-sm">
            <h3 className="font-medium">{T.description}</h3>
            <textarea className={cn(editorFieldClass, 'h-28 py-1')} value={form.description} placeholder={E.descriptionPlaceholder} aria-label={E.descriptionPlaceholder} disabled={!canEdit} onChange={(e) => set('description', e.target.value)} />
          </section>
          <TaskAttachmentsPanel task={task} canEdit={canEdit} />
          <TaskActivityList task={task} />
        </div>
        <footer className="flex flex-wrap gap-2 border-t border-border p-3">
          {canEdit && <Button variant="secondary" size="sm" onClick={editor.complete}>{form.status === 'done' ? E.reopen : E.markComplete}</Button>}
          {editor.canCreate && <Button variant="ghost" size="sm" disabled={editor.duplicating} onClick={editor.duplicate}>{E.duplicate}</Button>}
          {editor.canDelete && <Button variant="ghost" size="sm" disabled={editor.removing} onClick={() => void editor.remove()}>{E.delete}</Button>}
          <Button className="ml-auto" size="sm" disabled={!canEdit} onClick={() => void onSave(task, saveBody(form)).catch(() => undefined)}>
            {T.update}
          </Button>
        </footer>
      </aside>
      {editor.confirmDialog}
    </div>
  );
}
