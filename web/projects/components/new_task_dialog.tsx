/** "New task": a task in a given project with every field. */
import { useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input } from '@zentrova-one/ui';
import type { Member } from '../../app/members';
import type { User } from '../../app/api';
import { EMPTY_TASK_FORM, newTaskBody, type TaskForm } from '../lib/task_form';
import { useCreateTask } from '../queries';
import { EDITOR_TEXT, TaskFieldGrid, editorFieldClass } from './task_editor_parts';

export const NEW_TASK_TEXT = {
  title: 'New task',
  description: 'Create a new task for this project.',
  create: 'Create task',
} as const;

export interface NewTaskDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  projectId: string;
  members: readonly Member[];
  usersById: ReadonlyMap<string, User>;
}

export function NewTaskDialog(props: NewTaskDialogProps) {
  return (
    <Dialog open={props.open} onOpenChange={props.onOpenChange}>
      {/* Mounted only while open, so every opening starts from an empty form. */}
      {props.open && <NewTaskForm {...props} />}
    </Dialog>
  );
}

function NewTaskForm({ projectId, members, usersById, onOpenChange }: NewTaskDialogProps) {
  const [form, setForm] = useState<TaskForm>(EMPTY_TASK_FORM);
  const create = useCreateTask();
  const set = <K extends keyof TaskForm>(key: K, value: TaskForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const ready = form.title.trim() !== '' && !create.isPending;
  const T = EDITOR_TEXT;
  return (
    <DialogContent className="max-w-xl">
      <DialogHeader>
        <DialogTitle>{NEW_TASK_TEXT.title}</DialogTitle>
        <DialogDescription>{NEW_TASK_TEXT.description}</DialogDescription>
      </DialogHeader>
      <form
        className="flex flex-col gap-3"
        onSubmit={(e) => {
          e.preventDefault();
          if (ready) create.mutate(newTaskBody(projectId, form), { onSuccess: () => onOpenChange(false) });
        }}
      >
        <Input value={form.title} placeholder={T.titlePlaceholder} aria-label={T.titlePlaceholder} onChange={(e) => set('title', e.target.value)} />
        <textarea className={`${editorFieldClass} h-20 py-1`} value={form.description} placeholder={T.descriptionPlaceholder} aria-label={T.descriptionPlaceholder} onChange={(e) => set('description', e.target.value)} />
        <TaskFieldGrid projectId={projectId} form={form} set={set} members={members} usersById={usersById} />
        <div className="flex justify-end gap-2">
          <Button type="button" variant="secondary" onClick={() => onOpenChange(false)}>{T.cancel}</Button>
          <Button type="submit" disabled={!ready}>{NEW_TASK_TEXT.create}</Button>
        </div>
      </form>
    </DialogContent>
  );
}
