import { useState } from 'react';
import { Plus, Trash2 } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import type { OnboardingTemplate } from '../../types';
import { useCreateOnboardingTemplate, useUpdateOnboardingTemplate } from '../../queries';
import { draftOf, emptyTask, templateBody, templateReady, type TemplateTaskDraft } from '../../lib/lifecycle/onboarding_templates';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';

/** A new onboarding template (`template` null) or changes to one: its name, description and ordered checklist. */
export function OnboardingTemplateDialog({ template, onClose }: { template: OnboardingTemplate | null; onClose: () => void }) {
  const create = useCreateOnboardingTemplate();
  const update = useUpdateOnboardingTemplate();
  const [draft, setDraft] = useState(() => draftOf(template));
  const saving = create.isPending || update.isPending;
  const failure = create.error ?? update.error;
  const setTask = (i: number, patch: Partial<TemplateTaskDraft>) => setDraft({ ...draft, tasks: draft.tasks.map((t, n) => (n === i ? { ...t, ...patch } : t)) });
  const save = () => {
    const body = templateBody(draft);
    if (template) update.mutate({ id: template.id, body }, { onSuccess: onClose });
    else create.mutate(body, { onSuccess: onClose });
  };
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-w-2xl">
        <DialogHeader>
          <DialogTitle>{template ? 'Edit template' : 'New template'}</DialogTitle>
          <DialogDescription>Templates define the checklist applied to new joiners.</DialogDescription>
        </DialogHeader>
        <div className="flex max-h-[70vh] flex-col gap-3 overflow-y-auto">
          <label className="flex flex-col gap-1 text-sm">Name *
            <input className={field} value={draft.name} onChange={(e) => setDraft({ ...draft, name: e.target.value })} />
          </label>
          <label className="flex flex-col gap-1 text-sm">Description
            <textarea className="min-h-16 rounded-md border border-border bg-surface p-2 text-sm" value={draft.description} onChange={(e) => setDraft({ ...draft, description: e.target.value })} />
          </label>
          <div className="flex items-center justify-between">
            <h3 className="text-sm font-semibold text-text">Tasks</h3>
            <Button size="sm" variant="secondary" onClick={() => setDraft({ ...draft, tasks: [...draft.tasks, emptyTask()] })}><Plus aria-hidden className="size-4" /> Add task</Button>
          </div>
          {draft.tasks.length === 0 ? <p className="text-sm text-text-muted">No tasks yet — add the first checklist item.</p> : (
            <ol className="flex flex-col gap-2">
              {draft.tasks.map((t, i) => (
                <li key={i} className="grid grid-cols-2 gap-2 rounded-md border border-border p-2" data-testid="template-task">
                  <label className="flex flex-col gap-1 text-xs">Task title *
                    <input className={field} value={t.title} onChange={(e) => setTask(i, { title: e.target.value })} />
                  </label>
                  <label className="flex flex-col gap-1 text-xs">Category
                    <input className={field} value={t.category} onChange={(e) => setTask(i, { category: e.target.value })} />
                  </label>
                  <label className="flex flex-col gap-1 text-xs">Description
                    <input className={field} value={t.description} onChange={(e) => setTask(i, { description: e.target.value })} />
                  </label>
                  <div className="flex items-end gap-2">
                    <label className="flex flex-1 flex-col gap-1 text-xs">Due in N days
                      <input className={field} type="number" value={t.dueDaysOffset} onChange={(e) => setTask(i, { dueDaysOffset: e.target.value })} />
                    </label>
                    <Button variant="ghost" size="icon" className="size-9" aria-label="Remove task" onClick={() => setDraft({ ...draft, tasks: draft.tasks.filter((_, n) => n !== i) })}>
                      <Trash2 aria-hidden className="size-4" />
                    </Button>
                  </div>
                </li>
              ))}
            </ol>
          )}
          {failure && <p role="alert" className="text-sm text-error">{humanizeError(failure, "Couldn't save the template — please try again.")}</p>}
          <Button disabled={!templateReady(draft) || saving} onClick={save}>{template ? 'Save changes' : 'Create template'}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
