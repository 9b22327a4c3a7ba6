import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import type { ReactNode } from 'react';
import { THREAD_TASK_TEXT as T } from './thread_text';

export interface ThreadTaskDialogProps {
  open: boolean;
  projectName: string | null;
  title: string;
  description: string;
  pending: boolean;
  /** The last attempt's failure, shown until the next attempt. */
  error: string | null;
  create(): void;
  close(): void;
}

/** "Convert thread to task": the parent message becomes a task in the organisation's first project. */
export function ThreadTaskDialog({ open, projectName, title, description, pending, error, create, close }: ThreadTaskDialogProps) {
  return (
    <Dialog open={open} onOpenChange={(next) => !next && close()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>{T.title}</DialogTitle>
          <DialogDescription>{T.description}</DialogDescription>
        </DialogHeader>
        <dl className="grid gap-3 text-sm">
          <Row label={T.project}>{projectName ?? T.noProject}</Row>
          <Row label={T.taskTitle}>{title}</Row>
          <Row label={T.taskDescription}><span className="whitespace-pre-wrap">{description}</span></Row>
        </dl>
        {error && <p role="alert" className="mt-3 text-sm text-error">{error}</p>}
        <div className="mt-4 flex justify-end gap-2">
          <Button variant="secondary" onClick={close}>{T.cancel}</Button>
          <Button disabled={pending || projectName === null} onClick={create}>{pending ? T.creating : T.create}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function Row({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <dt className="text-xs font-medium text-text-secondary">{label}</dt>
      <dd className="mt-0.5 text-text">{children}</dd>
    </div>
  );
}
