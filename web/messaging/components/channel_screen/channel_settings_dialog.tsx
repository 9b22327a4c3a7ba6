import { useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input } from '@zentrova-one/ui';
import type { Member } from '../../../app/members';
import type { User } from '../../../app/api';
import { humanizeError } from '../../../app/api';
import { useAppStore } from '../../../app/navigation';
import { useDeleteChannel, useReplaceChannelMembers, useUpdateChannel } from '../../queries';
import type { Channel } from '../../types';
import { SETTINGS_TEXT as T } from './channel_screen_text';
import { MemberCheckRow, memberBadge, toggled } from './member_rows';

export interface ChannelSettingsDialogProps {
  channel: Channel;
  members: Member[];
  users: ReadonlyMap<string, User>;
  canManage: boolean;
  canDelete: boolean;
  close(): void;
}

/**
 * Rename, change visibility and members, or delete the channel. Deleting cannot be undone, so it
 * asks once more before it calls the server.
 */
export function ChannelSettingsDialog({ channel, members, users, canManage, canDelete, close }: ChannelSettingsDialogProps) {
  const [name, setName] = useState(channel.name);
  const [isPrivate, setPrivate] = useState(channel.type === 'private');
  const [memberIds, setMemberIds] = useState(() => channel.members.map((member) => member.userId));
  const [error, setError] = useState<string | null>(null);
  const [confirming, setConfirming] = useState(false);
  const update = useUpdateChannel();
  const replace = useReplaceChannelMembers();
  const remove = useDeleteChannel();
  const busy = update.isPending || replace.isPending || remove.isPending;

  const save = async () => {
    setError(null);
    try {
      await update.mutateAsync({ channelId: channel.id, body: { name: name.trim(), type: isPrivate ? 'private' : 'public' } });
      await replace.mutateAsync({ channelId: channel.id, memberIds });
      close();
    } catch (failure) {
      setError(humanizeError(failure));
    }
  };

  const deleteChannel = async () => {
    setError(null);
    try {
      await remove.mutateAsync(channel.id);
      close();
      useAppStore.getState().setActiveView('home');
    } catch (failure) {
      setConfirming(false);
      setError(humanizeError(failure));
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{T.title}</DialogTitle>
          <DialogDescription>{T.description}</DialogDescription>
        </DialogHeader>
        {confirming ? (
          <div role="alertdialog" aria-label={T.confirmTitle} className="flex flex-col gap-3">
            <p className="font-semibold text-text">{T.confirmTitle}</p>
            <p className="text-sm text-text-secondary">{T.confirmText}</p>
            <div className="flex justify-end gap-2">
              <Button variant="ghost" onClick={() => setConfirming(false)} disabled={busy}>{T.cancel}</Button>
              <Button variant="destructive" onClick={() => void deleteChannel()} disabled={busy}>
                {remove.isPending ? T.deleting : T.confirmDelete}
              </Button>
            </div>
          </div>
        ) : (
          <div className="flex flex-col gap-4">
            <label className="flex flex-col gap-1 text-sm">
              {T.name}
              <Input value={name} onChange={(event) => setName(event.target.value)} disabled={!canManage} />
            </label>
            <label className="flex items-center gap-2 text-sm">
              <input type="checkbox" checked={isPrivate} disabled={!canManage} onChange={(event) => setPrivate(event.target.checked)} className="size-4 accent-primary" />
              {T.privateChannel}
            </label>
            <fieldset className="flex flex-col gap-1">
              <legend className="mb-1 text-sm font-medium">{T.members}</legend>
              <div className="max-h-64 overflow-y-auto">
                {members.map((member) => (
                  <MemberCheckRow
                    key={member.userId}
                    member={member}
                    users={users}
                    checked={memberIds.includes(member.userId)}
                    disabled={!canManage || member.userId === channel.createdBy}
                    badge={memberBadge(member, T.external)}
                    onToggle={() => setMemberIds((ids) => toggled(ids, member.userId))}
                  />
                ))}
              </div>
            </fieldset>
            {error && <p role="alert" className="text-sm text-error">{error}</p>}
            <div className="flex items-center justify-between gap-2">
              {canDelete ? (
                <Button variant="destructive" onClick={() => setConfirming(true)} disabled={busy}>{T.deleteChannel}</Button>
              ) : <span />}
              <Button onClick={() => void save()} disabled={!canManage || !name.trim() || busy}>
                {update.isPending || replace.isPending ? T.saving : T.save}
              </Button>
            </div>
          </div>
        )}
      </DialogContent>
    </Dialog>
  );
}
