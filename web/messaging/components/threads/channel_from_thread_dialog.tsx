import { useEffect, useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input } from '@zentrova-one/ui';
import type { User } from '../../../app/api';
import { Group } from './add_people_dialog';
import { PersonRow } from './person_row';
import { withIds } from './thread_rules';
import { CHANNEL_FROM_THREAD_TEXT as T } from './thread_text';

export interface NewChannelRequest {
  name: string;
  type: 'public' | 'private';
  memberIds: string[];
}

export interface ChannelFromThreadDialogProps {
  open: boolean;
  suggestedName: string;
  viewerId: string;
  /** The channel's members. */
  memberIds: readonly string[];
  participants: readonly string[];
  users: ReadonlyMap<string, User>;
  pending: boolean;
  error: string | null;
  create(request: NewChannelRequest): void;
  close(): void;
}

/** "Create channel from thread": a name from the parent, the viewer and the participants chosen. */
export function ChannelFromThreadDialog(props: ChannelFromThreadDialogProps) {
  const { open, suggestedName, viewerId, memberIds, participants, users, pending, error, create, close } = props;
  const [name, setName] = useState('');
  const [isPrivate, setIsPrivate] = useState(false);
  const [selected, setSelected] = useState<string[]>([]);
  useEffect(() => {
    if (!open) return;
    setName(suggestedName);
    setIsPrivate(false);
    setSelected(withIds([viewerId], participants));
    // Only a fresh opening resets the form; later changes to the thread leave the member's choices.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open]);
  const toggle = (id: string) => setSelected((list) => (list.includes(id) ? list.filter((x) => x !== id) : [...list, id]));
  const listed = withIds([viewerId], memberIds);

  return (
    <Dialog open={open} onOpenChange={(next) => !next && close()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>{T.title}</DialogTitle>
          <DialogDescription>{T.description}</DialogDescription>
        </DialogHeader>
        <div className="grid gap-3">
          <Input aria-label={T.name} placeholder={T.name} value={name} onChange={(e) => setName(e.target.value)} />
          <label className="flex items-center gap-2 text-sm text-text">
            <input type="checkbox" checked={isPrivate} onChange={(e) => setIsPrivate(e.target.checked)} className="size-4 accent-primary" />
            {T.private}
          </label>
          <Group label={T.members}>
            {listed.map((id) => (
              <PersonRow key={id} userId={id} user={users.get(id)} selected={id === viewerId || selected.includes(id)} toggle={() => toggle(id)}
                note={id === viewerId ? <span className="text-xs text-text-muted">{T.you}</span> : undefined} />
            ))}
          </Group>
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex justify-end gap-2">
            <Button variant="secondary" onClick={close}>{T.cancel}</Button>
            <Button disabled={name.trim() === '' || pending}
              onClick={() => create({ name: name.trim(), type: isPrivate ? 'private' : 'public', memberIds: withIds([viewerId], selected) })}>
              {pending ? T.creating : T.create}
            </Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
