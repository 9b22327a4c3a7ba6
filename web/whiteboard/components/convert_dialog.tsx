/** "Convert to tasks": makes a project task for each chosen object and links the object to it. */
import { useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, toast, toastError } from '@zentrova-one/ui';
import { useProjects } from '../../projects';
import { convertCanvasObjects } from '../api';
import { whiteboardStore as store } from '../board_session';

const s = (n: number) => (n === 1 ? '' : 's');

export const CONVERT_TEXT = {
  title: 'Convert to tasks',
  body: (n: number) => `Create ${n} real Zentrova task${s(n)} and link them to these objects.`,
  choose: 'Choose a project…',
  cancel: 'Cancel',
  confirm: (n: number) => `Create ${n} task${s(n)}`,
  done: (n: number) => `Created ${n} task${s(n)} — linked on the whiteboard`,
} as const;

export interface ConvertToTasksDialogProps {
  canvasId: string;
  objectIds: string[] | null;
  defaultProjectId: string | null;
  onClose(): void;
}

export function ConvertToTasksDialog({ canvasId, objectIds, defaultProjectId, onClose }: ConvertToTasksDialogProps) {
  const projects = useProjects();
  const [projectId, setProjectId] = useState(defaultProjectId ?? '');
  const [busy, setBusy] = useState(false);
  const n = objectIds?.length ?? 0;
  const confirm = async () => {
    if (!objectIds || !projectId) return;
    setBusy(true);
    try {
      const { tasks } = await convertCanvasObjects(canvasId, { objectIds, target: 'task', projectId });
      toast.success(CONVERT_TEXT.done(tasks.length));
      for (const { objectId, taskId } of tasks) {
        const object = store.getState().objects.get(objectId);
        if (object) store.getState().applyBatch({ update: [{ id: objectId, metadata: { ...object.metadata, taskId, projectId } }] }, 'link task');
      }
    } catch (error) {
      toastError(error);
    } finally {
      setBusy(false);
      onClose();
    }
  };
  return (
    <Dialog open={objectIds !== null} onOpenChange={(open) => { if (!open) onClose(); }}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{CONVERT_TEXT.title}</DialogTitle>
          <DialogDescription>{CONVERT_TEXT.body(n)}</DialogDescription>
        </DialogHeader>
        <select aria-label="Project" className="h-9 rounded-md border border-slate-300 px-2 text-sm" value={projectId} onChange={(e) => setProjectId(e.target.value)}>
          <option value="">{CONVERT_TEXT.choose}</option>
          {(projects.data ?? []).map((p) => <option key={p.id} value={p.id}>{p.name}</option>)}
        </select>
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>{CONVERT_TEXT.cancel}</Button>
          <Button disabled={!projectId || busy} onClick={() => void confirm()}>{CONVERT_TEXT.confirm(n)}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
