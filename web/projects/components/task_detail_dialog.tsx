/** One task in a centred dialog: title, description, files, fields, activity and the task's actions. */
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input } from '@zentrova-one/ui';
import { saveBody } from '../lib/task_form';
import type { Task } from '../types';
import { TaskAttachmentsPanel } from './task_attachments_panel';
import { EDITOR_TEXT, TaskActivityList, TaskFieldGrid, editorFieldClass, useTaskEditor, type TaskEditorProps } from './task_editor_parts';

export const TASK_DIALOG_TEXT = {
  title: 'Task details',
  description: 'Update task details, workflow state, and linked activity.',
  save: 'Save',
} as const;

export function TaskDetailDialog(props: TaskEditorProps) {
  return (
    <Dialog open={!!props.task} onOpenChange={(open) => !open && props.onClose()}>
      {props.task && <DialogBody {...props} task={props.task} key={props.task.id} />}
    </Dialog>
  );
}

function DialogBody({ task, members, usersById, onClose, onSave }: TaskEditorProps & { task: Task }) {
  const editor = useTaskEditor(task, onClose, onSave);
  const { form, set, canEdit } = editor;
  const T = EDITOR_TEXT;
  return (
    <DialogContent className="max-h-[90vh] max-w-2xl overflow-y-auto">
      <DialogHeader>
        <DialogTitle>{TASK_DIALOG_TEXT.title}</DialogTitle>
        <DialogDescription>{TASK_DIALOG_TEXT.description}</DialogDescription>
      </DialogHeader>
      <div className="flex flex-col gap-3">
        <Input value={form.title} placeholder={T.titlePlaceholder} aria-label={T.titlePlaceholder} onChange={(e) => set('title', e.target.value)} />
        <textarea className={`${editorFieldClass} h-24 py-1`} value={form.description} placeholder={T.descriptionPlaceholder} aria-label={T.descriptionPlaceholder} onChange={(e) => set('description', e.target.value)} />
        <TaskAttachmentsPanel task={task} canEdit={canEdit} />
        <TaskFieldGrid projectId={task.projectId} form={form} set={set} members={members} usersById={usersById} />
        <TaskActivityList task={task} />
      </div>
      <footer className="mt-2 flex flex-wrap items-center gap-2">
        {canEdit && <Button variant="secondary" size="sm" onClick={editor.complete}>{form.status === 'done' ? T.reopen : T.markComplete}</Button>}
        {editor.canCreate && <Button variant="ghost" size="sm" disabled={editor.duplicating} onClick={editor.duplicate}>{T.duplicate}</Button>}
        <Button variant="ghost" size="sm" onClick={editor.copy}>{editor.copied ? T.copied : T.copyLink}</Button>
        {editor.canDelete && <Button variant="ghost" size="sm" disabled={editor.removing} onClick={() => void editor.remove()}>{T.delete}</Button>}
        <Button className="ml-auto" variant="secondary" size="sm" onClick={onClose}>{T.cancel}</Button>
        <Button size="sm" disabled={!canEdit} onClick={() => void onSave(task, saveBody(form)).catch(() => undefined)}>{TASK_DIALOG_TEXT.save}</Button>
      </footer>
      {editor.confirmDialog}
    </DialogContent>
  );
}
