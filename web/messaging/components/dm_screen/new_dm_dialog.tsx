import { useState } from 'react';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import type { Member } from '../../../admin';
import type { User } from '../../../app/api/records';
import { humanizeError } from '../../../app/api';
import { getUserDisplayName } from '../../../app/lib/display_names';
import { useAppStore } from '../../../app/navigation';
import { useCreateDirectChannel } from '../../queries';
import { NEW_DM_TEXT as T } from './dm_screen_text';

export interface NewDirectMessageDialogProps {
  members: Member[];
  users: ReadonlyMap<string, User>;
  viewerId: string | null;
  close(): void;
}

export function NewDirectMessageDialog({ members, users, viewerId, close }: NewDirectMessageDialogProps) {
  const [chosen, setChosen] = useState<string[]>([]);
  const [error, setError] = useState<string | null>(null);
  const create = useCreateDirectChannel();
  const others = members.filter((member) => member.userId !== viewerId);

  const submit = async () => {
    setError(null);
    try {
      const channel = await create.mutateAsync(chosen);
      close();
      setChosen([]);
      useAppStore.getState().setActiveView('dm', { channelId: channel.id });
    } catch (failure) {
      setError(humanizeError(failure, T.failed));
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{T.title}</DialogTitle>
          <DialogDescription>{T.description}</DialogDescription>
        </DialogHeader>
        <div className="max-h-80 overflow-y-auto">
          {others.length === 0 ? (
            <p className="text-sm text-text-muted">{T.noMembers}</p>
          ) : (
            others.map((member) => {
              const user = users.get(member.userId);
              return (
                <label key={member.userId} className="flex cursor-pointer items-center gap-2 rounded-md px-2 py-1.5 hover:bg-border/40">
                  <input
                    type="checkbox"
                    checked={chosen.includes(member.userId)}
                    onChange={() => setChosen((ids) => (ids.includes(member.userId) ? ids.filter((id) => id !== member.userId) : [...ids, member.userId]))}
                    className="size-4 accent-primary"
                  />
                  <span className="min-w-0 flex-1">
                    <span className="block truncate text-sm text-text">{getUserDisplayName(user)}</span>
                    {user?.email && <span className="block truncate text-xs text-text-muted">{user.email}</span>}
                  </span>
                  <Badge variant="secondary">{member.role.name.replace(/_/g, ' ')}</Badge>
                </label>
              );
            })
          )}
        </div>
        {error && <p role="alert" className="mt-2 text-sm text-error">{error}</p>}
        <div className="mt-4 flex justify-end">
          <Button disabled={chosen.length === 0 || create.isPending} onClick={() => void submit()}>
            {create.isPending ? T.creating : T.create}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
