import { useMemberDirectory } from '../../../app/members';
import { CreateRecordDialog, channelMemberIds } from '../../../app/create';
import type { CreateDialogProps } from '../../../app/manifest';
import { useCreateChannel, useCreateDirectChannel } from '../../queries';

export const MESSAGING_CREATE_TEXT = {
  channel: { title: 'Create channel', description: 'Create a public or private space for your team.', failed: "Couldn't create the channel." },
  direct: { title: 'New direct message', description: 'Choose one or more organisation members.', failed: "Couldn't start the conversation." },
};

/** "Create channel": a public channel, or a private one with chosen members; then the channel. */
export function CreateChannelDialog({ onClose }: CreateDialogProps) {
  const channel = useCreateChannel();
  const directory = useMemberDirectory();
  return (
    <CreateRecordDialog
      layout="channel"
      texts={MESSAGING_CREATE_TEXT.channel}
      directory={directory}
      onClose={onClose}
      create={async (form, workspaceId) => {
        const type = form.private ? 'private' : 'public';
        const made = await channel.mutateAsync({ name: form.name.trim(), workspaceId, type, memberIds: channelMemberIds(form) });
        return { view: 'channel', params: { channelId: made.id } };
      }}
    />
  );
}

/** "New direct message" with one or more members; then the conversation. */
export function CreateDirectDialog({ onClose }: CreateDialogProps) {
  const direct = useCreateDirectChannel();
  const directory = useMemberDirectory();
  return (
    <CreateRecordDialog
      layout="direct"
      texts={MESSAGING_CREATE_TEXT.direct}
      directory={directory}
      onClose={onClose}
      create={async (form) => {
        const made = await direct.mutateAsync(form.memberIds);
        return { view: 'dm', params: { channelId: made.id } };
      }}
    />
  );
}
