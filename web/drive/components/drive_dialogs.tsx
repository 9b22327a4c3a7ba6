import { useState } from 'react';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import { sizeText } from '../lib/format';
import { DriveDocumentTemplates, type DriveDocumentTemplate } from '../lib/templates';
import type { Drive, DriveStorageUsage } from '../types';

export type NameDialogKind = 'folder' | 'rename' | 'file';

interface NameDialogProps {
  title: string;
  description?: string;
  label: string;
  initial?: string;
  confirmLabel?: string;
  onCancel(): void;
  /** Runs the change; the dialog stays open (the name kept) until it settles, and shows its refusal. */
  onConfirm(name: string): Promise<unknown> | void;
  /** The plain words for a refusal. */
  describeError?: (error: unknown) => string;
}

/**
 * A dialog with one name field. The confirm button (or Enter) runs `onConfirm` when the name is not
 * blank; while it runs the dialog waits, and a refused name stays in the field with the reason under it.
 */
export function NameDialog({ title, description, label, initial = '', confirmLabel = 'Create', onCancel, onConfirm, describeError }: NameDialogProps) {
  const [name, setName] = useState(initial);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const ok = name.trim() !== '' && !busy;
  const confirm = async () => {
    if (!ok) return;
    setBusy(true);
    setError(null);
    try {
      await onConfirm(name);
    } catch (failure) {
      setError(describeError ? describeError(failure) : failure instanceof Error ? failure.message : String(failure));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Dialog open onOpenChange={(open) => !open && !busy && onCancel()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
          {description && <DialogDescription>{description}</DialogDescription>}
        </DialogHeader>
        <input autoFocus aria-label={label} placeholder={label} className="w-full rounded border border-border bg-surface px-3 py-2 text-sm" value={name}
          aria-invalid={error ? true : undefined} aria-describedby={error ? 'name-dialog-error' : undefined}
          onChange={(e) => { setName(e.target.value); setError(null); }} onKeyDown={(e) => { if (e.key === 'Enter') void confirm(); }} />
        {error && <p id="name-dialog-error" role="alert" className="mt-2 text-sm text-error">{error}</p>}
        <div className="mt-4 flex justify-end gap-2">
          <Button variant="secondary" disabled={busy} onClick={onCancel}>Cancel</Button>
          <Button disabled={!ok} onClick={() => void confirm()}>{confirmLabel}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

export function NewDriveDialog({ onCancel, onConfirm }: { onCancel(): void; onConfirm(name: string, description: string): void }) {
  const [name, setName] = useState('');
  const [description, setDescription] = useState('');
  return (
    <Dialog open onOpenChange={(open) => !open && onCancel()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>New shared drive</DialogTitle>
          <DialogDescription>Creates an organisation-owned shared drive you manage.</DialogDescription>
        </DialogHeader>
        <div className="grid gap-2">
          <input autoFocus aria-label="Name" placeholder="e.g. Engineering" className="rounded border border-border bg-surface px-3 py-2 text-sm" value={name} onChange={(e) => setName(e.target.value)} />
          <input aria-label="Description (optional)" placeholder="Description (optional)" className="rounded border border-border bg-surface px-3 py-2 text-sm" value={description} onChange={(e) => setDescription(e.target.value)} />
        </div>
        <div className="mt-4 flex justify-end gap-2">
          <Button variant="secondary" onClick={onCancel}>Cancel</Button>
          <Button disabled={!name.trim()} onClick={() => onConfirm(name.trim(), description.trim())}>Create</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

export interface MoveDestination {
  key: string;
  label: string;
  folderId: string | null;
  driveId: string | null;
}

export function MoveDialog({ itemName, destinations, initial, onCancel, onConfirm }: {
  itemName: string; destinations: MoveDestination[]; initial: MoveDestination; onCancel(): void; onConfirm(to: MoveDestination): void;
}) {
  const [chosen, setChosen] = useState<MoveDestination>(initial);
  return (
    <Dialog open onOpenChange={(open) => !open && onCancel()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>Move to…</DialogTitle>
          <DialogDescription>{`Move “${itemName}” to a new location.`}</DialogDescription>
        </DialogHeader>
        <ul className="grid max-h-64 gap-1 overflow-y-auto text-sm">
          {destinations.map((d) => (
            <li key={d.key}>
              <button type="button" aria-pressed={chosen.key === d.key} onClick={() => setChosen(d)}
                className={`w-full rounded px-3 py-2 text-left ${chosen.key === d.key ? 'bg-primary/15 text-primary' : 'hover:bg-border/50'}`}>{d.label}</button>
            </li>
          ))}
        </ul>
        <div className="mt-4 flex justify-end gap-2">
          <Button variant="secondary" onClick={onCancel}>Cancel</Button>
          <Button onClick={() => onConfirm(chosen)}>Move</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

export function TemplateDialog({ onCancel, onConfirm }: { onCancel(): void; onConfirm(template: DriveDocumentTemplate): void }) {
  const [chosen, setChosen] = useState<DriveDocumentTemplate | null>(null);
  return (
    <Dialog open onOpenChange={(open) => !open && onCancel()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>Create from template</DialogTitle>
          <DialogDescription>Pick a template — the document is created in the current folder.</DialogDescription>
        </DialogHeader>
        <ul className="grid gap-1 text-sm">
          {DriveDocumentTemplates.map((t) => (
            <li key={t.id}>
              <button type="button" aria-pressed={chosen?.id === t.id} onClick={() => setChosen(t)}
                className={`w-full rounded border border-border px-3 py-2 text-left ${chosen?.id === t.id ? 'border-primary bg-primary/10' : 'hover:bg-border/40'}`}>
                <div className="font-medium">{t.name}</div>
                <div className="text-xs text-text-muted">{t.description}</div>
              </button>
            </li>
          ))}
        </ul>
        <div className="mt-4 flex justify-end gap-2">
          <Button variant="secondary" onClick={onCancel}>Cancel</Button>
          <Button disabled={!chosen} onClick={() => chosen && onConfirm(chosen)}>Create</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

const percent = (used: number, limit: number) => Math.min(100, (used / Math.max(limit, 1)) * 100);

export function UsageBar({ used, limit }: { used: number; limit: number }) {
  const value = percent(used, limit);
  return (
    <div className="h-1.5 overflow-hidden rounded bg-border">
      <div className={`h-full ${value > 90 ? 'bg-error' : 'bg-primary'}`} style={{ width: `${value}%` }} data-testid="usage-bar" />
    </div>
  );
}

export const usagePercentText = (used: number, limit: number) => `${percent(used, limit).toFixed(1)}%`;

export function StorageUsageCard({ usage, drives }: { usage: DriveStorageUsage; drives: readonly Drive[] }) {
  const org = usage.organisation;
  const user = usage.user;
  return (
    <div className="grid gap-4 text-sm">
      {org && (
        <div className="grid gap-1">
          <div className="font-medium">Organisation storage</div>
          <div>{`${sizeText(org.usedBytes)} of ${sizeText(org.limitBytes)}`}</div>
          <UsageBar used={org.usedBytes} limit={org.limitBytes} />
          <div className="text-xs text-text-muted">{`${org.memberCount} members · ${sizeText(org.remainingBytes ?? Math.max(0, org.limitBytes - org.usedBytes))} remaining`}</div>
        </div>
      )}
      {user && (
        <div className="grid gap-1">
          <div className="font-medium">Your files</div>
          <div>{`${sizeText(user.usedBytes)} of ${sizeText(user.limitBytes)}`}</div>
          <UsageBar used={user.usedBytes} limit={user.limitBytes} />
        </div>
      )}
      <div className="grid gap-1">
        <div className="font-medium">Shared drives</div>
        {drives.map((d) => (
          <div key={d.id} className="flex items-center justify-between">
            <span>{d.name}</span>
            {d.quotaBytes ? <span className="text-text-muted">{`${sizeText(d.quotaBytes)} quota`}</span> : <Badge variant="secondary">No quota</Badge>}
          </div>
        ))}
      </div>
    </div>
  );
}

export function StorageDialog({ usage, drives, onClose }: { usage: DriveStorageUsage; drives: readonly Drive[]; onClose(): void }) {
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="max-w-md">
        <DialogHeader><DialogTitle>Storage details</DialogTitle></DialogHeader>
        <StorageUsageCard usage={usage} drives={drives} />
        <div className="mt-4 flex justify-end"><Button variant="secondary" onClick={onClose}>Close</Button></div>
      </DialogContent>
    </Dialog>
  );
}
