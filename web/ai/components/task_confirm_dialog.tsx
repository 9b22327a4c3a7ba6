import { useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input } from '@zentrova-one/ui';
import { useCreateTask, type Project } from '../../projects';
import { AI_TEXT as T } from './ai_texts';

export interface TaskDraft {
  title: string;
  description: string;
}

/** Shows the task the assistant would create; nothing is created until "Confirm". */
export function TaskConfirmDialog({ draft, projects, organisationName, onClose }: { draft: TaskDraft | null; projects: readonly Project[]; organisationName?: string; onClose(): void }) {
  const [projectId, setProjectId] = useState('');
  const [error, setError] = useState<string | null>(null);
  const create = useCreateTask();
  const chosen = projectId || projects[0]?.id || '';

  const confirm = async () => {
    if (!draft || !chosen) return;
    setError(null);
    try {
      await create.mutateAsync({ projectId: chosen, title: draft.title, description: draft.description });
      onClose();
    } catch {
      setError(T.taskFailed);
    }
  };

  return (
    <Dialog open={draft !== null} onOpenChange={(open) => !open && onClose()}>
      <DialogContent data-testid="ai-task-confirm" className="max-w-lg">
        <DialogHeader>
          <DialogTitle>{T.confirmTitle}</DialogTitle>
          <DialogDescription>{T.confirmText}</DialogDescription>
        </DialogHeader>
        <dl className="grid grid-cols-[8rem_1fr] gap-x-3 gap-y-2 text-sm">
          <dt className="text-text-muted">{T.action}</dt><dd>{T.createTaskAction}</dd>
          <dt className="text-text-muted">{T.organisation}</dt><dd>{organisationName || T.currentOrganisation}</dd>
          <dt className="text-text-muted">{T.project}</dt>
          <dd>
            <select aria-label={T.project} value={chosen} onChange={(e) => setProjectId(e.target.value)} className="w-full rounded border border-border bg-surface px-2 py-1">
              {projects.map((p) => <option key={p.id} value={p.id}>{p.name}</option>)}
            </select>
          </dd>
          <dt className="text-text-muted">{T.status}</dt><dd>{T.backlog}</dd>
          <dt className="text-text-muted">{T.taskTitle}</dt><dd><Input readOnly value={draft?.title ?? ''} aria-label={T.taskTitle} /></dd>
          <dt className="text-text-muted">{T.description}</dt><dd className="max-h-40 overflow-y-auto whitespace-pre-wrap text-text-secondary">{draft?.description}</dd>
        </dl>
        {error && <p role="alert" className="mt-3 text-sm text-error">{error}</p>}
        <div className="mt-4 flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>{T.cancel}</Button>
          <Button onClick={() => void confirm()} disabled={create.isPending || !chosen}>{create.isPending ? T.creating : T.confirm}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
