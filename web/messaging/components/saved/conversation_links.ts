import { useMemo } from 'react';
import type { User } from '../../../app/api';
import { getChannelDisplayName } from '../../../app/lib';
import { setActiveView } from '../../../app/navigation';
import { useUsers } from '../../../app/query';
import { usersRecord } from '../../lib/author_label';
import { useChannels } from '../../queries';
import type { Channel } from '../../types';

/** Opens a conversation: direct ones in the `dm` view, every other (or unknown) channel in `channel`. */
export function openConversation(channelId: string, channel: Channel | undefined): void {
  setActiveView(channel?.type === 'direct' ? 'dm' : 'channel', { channelId });
}

/** The organisation's channels by id, with their names as the member sees them (direct ones after their people). */
export function useChannelNames(viewerId: string | null, users: ReadonlyMap<string, User>) {
  const channels = useChannels().data;
  const directPeople = useMemo(() => {
    const ids = new Set<string>();
    for (const c of channels ?? []) if (c.type === 'direct') for (const m of c.members) if (!users.has(m.userId)) ids.add(m.userId);
    return [...ids].sort();
  }, [channels, users]);
  const fetched = useUsers(directPeople).data;
  return useMemo(() => {
    const byId = new Map<string, { channel: Channel; name: string }>();
    const named = { ...Object.fromEntries((fetched ?? []).map((u) => [u.id, u])), ...usersRecord(users) };
    for (const channel of channels ?? []) byId.set(channel.id, { channel, name: getChannelDisplayName(channel, viewerId, named) });
    return byId;
  }, [channels, viewerId, users, fetched]);
}
