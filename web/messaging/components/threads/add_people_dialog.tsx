import { useEffect, useState, type ReactNode } from 'react';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import type { User } from '../../../app/api';
import { PersonRow } from './person_row';
import { ADD_PEOPLE_TEXT as T } from './thread_text';

export interface AddPeopleDialogProps {
  open: boolean;
  /** The parent's author. */
  ownerId: string;
  /** The channel's members. */
  memberIds: readonly string[];
  participants: readonly string[];
  users: ReadonlyMap<string, User>;
  pending: boolean;
  error: string | null;
  /** Resolves true once the participants are stored. */
  add(userIds: string[]): Promise<boolean>;
  close(): void;
}

/** "Add people to thread": the owner, then the channel's other members; those already following are fixed. */
export function AddPeopleDialog({ open, ownerId, memberIds, participants, users, pending, error, add, close }: AddPeopleDialogProps) {
  const [selected, setSelected] = useState<string[]>([]);
  useEffect(() => setSelected([]), [open]);
  const others = memberIds.filter((id) => id !== ownerId);
  const toggle = (id: string) => setSelected((list) => (list.includes(id) ? list.filter((x) => x !== id) : [...list, id]));
  const submit = async () => {
    if (await add(selected)) {
      setSelected([]);
      close();
    }
  };

  return (
    <Dialog open={open} onOpenChange={(next) => !next && close()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>{T.title}</DialogTitle>
          <DialogDescription>{T.description}</DialogDescription>
        </DialogHeader>
        <div className="grid gap-3">
          <Group label={T.owner}>
            <PersonRow userId={ownerId} user={users.get(ownerId)} selected note={<Badge>{T.owner}</Badge>} toggle={() => {}} />
          </Group>
          <Group label={T.members}>
            {others.map((id) => (
              <PersonRow key={id} userId={id} user={users.get(id)} selected={selected.includes(id)} toggle={() => toggle(id)}
                note={participants.includes(id) ? <span className="text-xs text-text-muted">{T.inThread}</span> : undefined} />
            ))}
            {memberIds.length === 0 && <li className="px-2 py-2 text-sm text-text-muted">{T.none}</li>}
          </Group>
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex items-center justify-between gap-2">
            <span className="text-sm text-text-secondary">{`${selected.length}${T.selected}`}</span>
            <div className="flex gap-2">
              <Button variant="secondary" onClick={close}>{T.cancel}</Button>
              <Button disabled={selected.length === 0 || pending} onClick={submit}>
                {pending ? T.adding : selected.length ? `${T.add} (${selected.length})` : T.add}
              </Button>
            </div>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

export function Group({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <div className="mb-1 text-xs font-semibold tracking-wide text-text-muted uppercase">{label}</div>
      <ul role="listbox" aria-multiselectable aria-label={label} className="-mx-2 max-h-60 overflow-y-auto">{children}</ul>
    </div>
  );
}
