import { useMemo } from 'react';
import type { User } from '../../../app/api/records';
import { getChannelDisplayName } from '../../../app/lib/display_names';
import { setActiveView } from '../../../app/navigation';
import { usersRecord } from '../../lib/author_label';
import { useChannels } from '../../queries';
import type { Channel } from '../../types';

/** Opens a conversation: direct ones in the `dm` view, every other (or unknown) channel in `channel`. */
export function openConversation(channelId: string, channel: Channel | undefined): void {
  setActiveView(channel?.type === 'direct' ? 'dm' : 'channel', { channelId });
}

/** The organisation's channels by id, with their names as the member sees them. */
export function useChannelNames(viewerId: string | null, users: ReadonlyMap<string, User>) {
  const channels = useChannels().data;
  return useMemo(() => {
    const byId = new Map<string, { channel: Channel; name: string }>();
    const named = usersRecord(users);
    for (const channel of channels ?? []) byId.set(channel.id, { channel, name: getChannelDisplayName(channel, viewerId, named) });
    return byId;
  }, [channels, viewerId, users]);
}
