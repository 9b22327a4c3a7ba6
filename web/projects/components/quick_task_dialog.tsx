import { useRef, useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, toast, toastError } from '@zentrova-one/ui';
import { useUploadFile } from '../../app/files';
import { fileSizeLabel } from '../lib/board';
import { useAddTaskAttachment, useCreateTask } from '../queries';
import { TASK_PRIORITIES, TASK_PRIORITY_LABELS, TASK_STATUSES, TASK_STATUS_LABELS, type Project, type TaskPriority, type TaskStatus } from '../types';
import { QUICK_TEXT as T } from './task_board_text';

export interface QuickTaskDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  projects: readonly Project[];
  userId: string | null;
  status?: TaskStatus;
  priority?: TaskPriority;
}

const fieldClass = 'h-9 w-full rounded-md border border-border bg-surface px-2 text-sm text-text';

/**
 * "Add task": a task assigned to the member, with files uploaded one after
 * another and attached to it. The parent keys the dialog by its defaults, so
 * each opening starts fresh.
 */
export function QuickTaskDialog(props: QuickTaskDialogProps) {
  const [projectId, setProjectId] = useState('');
  const [title, setTitle] = useState('');
  const [status, setStatus] = useState<TaskStatus>(props.status ?? 'todo');
  const [priority, setPriority] = useState<TaskPriority>(props.priority ?? 'medium');
  const [dueDate, setDueDate] = useState('');
  const [description, setDescription] = useState('');
  const [files, setFiles] = useState<File[]>([]);
  const [uploading, setUploading] = useState(false);
  const picker = useRef<HTMLInputElement>(null);
  const create = useCreateTask({ reportsErrors: true });
  const attach = useAddTaskAttachment({ reportsErrors: true });
  const { upload } = useUploadFile();

  const busy = create.isPending || uploading;
  const ready = projectId !== '' && title.trim() !== '' && !busy;

  async function submit() {
    if (!ready) return;
    let task;
    try {
      const details = description.trim();
      task = await create.mutateAsync({
        projectId,
        title: title.trim(),
        ...(details ? { description: details } : {}),
        status,
        priority,
        ...(dueDate ? { dueDate } : {}),
        ...(props.userId ? { assigneeId: props.userId } : {}),
      });
    } catch (error) {
      toastError(error, T.failed);
      return;
    }
    if (files.length > 0) {
      setUploading(true);
      let failed = 0;
      for (const file of files) {
        try {
          const record = await upload(file, { resourceType: 'project', resourceId: projectId });
          await attach.mutateAsync({ taskId: task.id, projectId, fileId: record.id });
        } catch {
          failed++;
        }
      }
      setUploading(false);
      if (failed > 0) toast.error(T.attachmentsFailed(failed));
    }
    toast.success(T.created);
    setTitle('');
    setDescription('');
    setDueDate('');
    setFiles([]);
    props.onOpenChange(false);
  }

  return (
    <Dialog open={props.open} onOpenChange={props.onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{T.title}</DialogTitle>
          <DialogDescription>{T.description}</DialogDescription>
        </DialogHeader>
        <form className="flex flex-col gap-3" onSubmit={(e) => { e.preventDefault(); void submit(); }}>
          <label className="flex flex-col gap-1 text-sm">
            {T.project}
            <select className={fieldClass} value={projectId} onChange={(e) => setProjectId(e.target.value)}>
              <option value="">{T.selectProject}</option>
              {props.projects.map((p) => <option key={p.id} value={p.id}>{p.name}</option>)}
            </select>
          </label>
          <label className="flex flex-col gap-1 text-sm">
            {T.taskTitle}
            <Input value={title} placeholder={T.titlePlaceholder} onChange={(e) => setTitle(e.target.value)} />
          </label>
          <div className="grid grid-cols-3 gap-2">
            <label className="flex flex-col gap-1 text-sm">
              {T.status}
              <select className={fieldClass} value={status} onChange={(e) => setStatus(e.target.value as TaskStatus)}>
                {TASK_STATUSES.map((s) => <option key={s} value={s}>{TASK_STATUS_LABELS[s]}</option>)}
              </select>
            </label>
            <label className="flex flex-col gap-1 text-sm">
              {T.priority}
              <select className={fieldClass} value={priority} onChange={(e) => setPriority(e.target.value as TaskPriority)}>
                {TASK_PRIORITIES.map((p) => <option key={p} value={p}>{TASK_PRIORITY_LABELS[p]}</option>)}
              </select>
            </label>
            <label className="flex flex-col gap-1 text-sm">
              {T.dueDate}
              <Input type="date" value={dueDate} onChange={(e) => setDueDate(e.target.value)} />
            </label>
          </div>
          <label className="flex flex-col gap-1 text-sm">
            {T.details}
            <textarea className={`${fieldClass} h-20 py-1`} value={description} placeholder={T.detailsPlaceholder} onChange={(e) => setDescription(e.target.value)} />
          </label>
          <div className="flex flex-col gap-1 text-sm">
            {T.attachments}
            <input
              ref={picker}
              type="file"
              multiple
              hidden
              aria-label={T.attach}
              onChange={(e) => {
                const picked = Array.from(e.target.files ?? []);
                setFiles((list) => [...list, ...picked]);
                e.target.value = '';
              }}
            />
            <Button type="button" variant="secondary" size="sm" disabled={uploading} onClick={() => picker.current?.click()}>
              {uploading ? T.uploading : T.attach}
            </Button>
            {files.length > 0 && (
              <ul className="flex flex-col gap-1">
                {files.map((file, i) => (
                  <li key={`${file.name}-${i}`} className="flex items-center justify-between gap-2 text-xs">
                    <span className="truncate">{file.name}</span>
                    <span className="text-text-muted">{fileSizeLabel(file.size)}</span>
                    <Button type="button" variant="ghost" size="sm" aria-label={`${T.remove}${file.name}`} onClick={() => setFiles((list) => list.filter((_, j) => j !== i))}>
                      ×
                    </Button>
                  </li>
                ))}
              </ul>
            )}
          </div>
          <div className="flex justify-end gap-2">
            <Button type="button" variant="ghost" onClick={() => props.onOpenChange(false)}>{T.cancel}</Button>
            <Button type="submit" disabled={!ready}>{uploading ? T.submitting : T.submit}</Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}
