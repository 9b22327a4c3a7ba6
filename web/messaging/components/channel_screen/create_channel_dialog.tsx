import { useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input } from '@zentrova-one/ui';
import type { Member } from '../../../admin';
import type { User } from '../../../app/api/records';
import { humanizeError } from '../../../app/api';
import { useAppStore } from '../../../app/navigation';
import { useCreateChannel } from '../../queries';
import { CREATE_CHANNEL_TEXT as T } from './channel_screen_text';
import { MemberCheckRow, memberBadge, toggled } from './member_rows';

export interface CreateChannelDialogProps {
  members: Member[];
  users: ReadonlyMap<string, User>;
  viewerId: string | null;
  workspaceId: string | null;
  close(): void;
}

export function CreateChannelDialog({ members, users, viewerId, workspaceId, close }: CreateChannelDialogProps) {
  const [name, setName] = useState('');
  const [isPrivate, setPrivate] = useState(false);
  const [memberIds, setMemberIds] = useState<string[]>([]);
  const [error, setError] = useState<string | null>(null);
  const create = useCreateChannel();
  const others = members.filter((member) => member.userId !== viewerId);

  const submit = async () => {
    setError(null);
    try {
      const channel = await create.mutateAsync({
        name: name.trim(), workspaceId, type: isPrivate ? 'private' : 'public', memberIds: isPrivate ? memberIds : [],
      });
      close();
      useAppStore.getState().setActiveView('channel', { channelId: channel.id });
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
        <form
          className="flex flex-col gap-4"
          onSubmit={(event) => {
            event.preventDefault();
            if (name.trim() && !create.isPending) void submit();
          }}
        >
          <label className="flex flex-col gap-1 text-sm">
            {T.name}
            <Input value={name} onChange={(event) => setName(event.target.value)} autoFocus />
          </label>
          <label className="flex items-center gap-2 text-sm">
            <input type="checkbox" checked={isPrivate} onChange={(event) => setPrivate(event.target.checked)} className="size-4 accent-primary" />
            {T.privateChannel}
          </label>
          {isPrivate && (
            <div className="max-h-64 overflow-y-auto">
              {others.length === 0 ? (
                <p className="text-sm text-text-muted">{T.noMembers}</p>
              ) : (
                others.map((member) => (
                  <MemberCheckRow
                    key={member.userId}
                    member={member}
                    users={users}
                    checked={memberIds.includes(member.userId)}
                    badge={memberBadge(member, T.external)}
                    onToggle={() => setMemberIds((ids) => toggled(ids, member.userId))}
                  />
                ))
              )}
            </div>
          )}
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex justify-end">
            <Button type="submit" disabled={!name.trim() || create.isPending}>{create.isPending ? T.creating : T.create}</Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}
