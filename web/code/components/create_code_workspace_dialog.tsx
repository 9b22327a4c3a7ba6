// "New code workspace": name, description and collaboration mode.
import { useState } from 'react';
import { Loader2 } from 'lucide-react';
import { Button, cn, Dialog, DialogContent, DialogHeader, DialogTitle, Input } from '@zentrova-one/ui';
import type { CodeWorkspaceMode, CreateCodeWorkspaceInput } from '../types';

export const CREATE_WORKSPACE_TEXT = {
  title: 'New code workspace',
  name: 'Name',
  namePlaceholder: 'Payment Service',
  description: 'Description',
  descriptionPlaceholder: 'What are you building together?',
  mode: 'Collaboration mode',
  live: 'Live',
  liveNote: 'Everyone with edit access writes code together.',
  review: 'Review',
  reviewNote: "Reviewers comment and suggest; they can't edit directly.",
  cancel: 'Cancel',
  create: 'Create',
} as const;
const T = CREATE_WORKSPACE_TEXT;

export interface CreateCodeWorkspaceDialogProps {
  open: boolean;
  sending: boolean;
  onClose(): void;
  onCreate(input: CreateCodeWorkspaceInput): void;
}

export function CreateCodeWorkspaceDialog({ open, sending, onClose, onCreate }: CreateCodeWorkspaceDialogProps) {
  const [name, setName] = useState('');
  const [description, setDescription] = useState('');
  const [mode, setMode] = useState<CodeWorkspaceMode>('live');
  const submit = () => {
    if (!name.trim() || sending) return;
    onCreate({ name: name.trim(), ...(description.trim() ? { description: description.trim() } : {}), mode });
  };
  return (
    <Dialog open={open} onOpenChange={(o) => !o && onClose()}>
      <DialogContent data-testid="create-code-workspace">
        <DialogHeader><DialogTitle>{T.title}</DialogTitle></DialogHeader>
        <form className="flex flex-col gap-3" onSubmit={(e) => { e.preventDefault(); submit(); }}>
          <label className="flex flex-col gap-1 text-xs text-text-secondary">
            {T.name}
            <Input autoFocus value={name} placeholder={T.namePlaceholder} onChange={(e) => setName(e.target.value)} />
          </label>
          <label className="flex flex-col gap-1 text-xs text-text-secondary">
            {T.description}
            <textarea className="min-h-16 rounded-md border border-border bg-surface p-2 text-sm text-text" value={description} placeholder={T.descriptionPlaceholder} onChange={(e) => setDescription(e.target.value)} />
          </label>
          <fieldset className="flex flex-col gap-1">
            <legend className="mb-1 text-xs text-text-secondary">{T.mode}</legend>
            {(['live', 'review'] as const).map((m) => (
              <label key={m} className={cn('flex cursor-pointer items-start gap-2 rounded-md border p-2 text-sm', mode === m ? 'border-primary bg-primary/5' : 'border-border')}>
                <input type="radio" name="mode" checked={mode === m} onChange={() => setMode(m)} className="mt-1" />
                <span>
                  <span className="block font-medium text-text">{m === 'live' ? T.live : T.review}</span>
                  <span className="block text-xs text-text-muted">{m === 'live' ? T.liveNote : T.reviewNote}</span>
                </span>
              </label>
            ))}
          </fieldset>
          <div className="flex justify-end gap-2">
            <Button type="button" variant="secondary" onClick={onClose}>{T.cancel}</Button>
            <Button type="submit" disabled={!name.trim() || sending}>{sending && <Loader2 className="animate-spin" />}{T.create}</Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}
