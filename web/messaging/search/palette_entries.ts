import type { PaletteEntry } from '../../app/manifest';

interface ChannelLike {
  id: string;
  name: string;
  type: string;
}

/** Palette entries of channels: conversations named by the caller's display rule for direct ones. */
export function channelEntries<C extends ChannelLike>(channels: readonly C[], displayName: (c: C) => string): PaletteEntry[] {
  return channels.map((c) =>
    c.type === 'direct'
      ? { id: c.id, type: 'Message', title: displayName(c), subtitle: 'Direct message', view: 'dm', params: { channelId: c.id } }
      : { id: c.id, type: 'Channel', title: `#${c.name}`, subtitle: 'Workspace channel', view: 'channel', params: { channelId: c.id } },
  );
}

/** Palette entries of the organisation's members (the member left out by the caller); keyed as the server's users are. */
export function memberEntries(members: readonly { userId: string; name: string; roleName: string }[]): PaletteEntry[] {
  return members.map((m) => ({
    id: m.userId, type: 'Member', title: m.name, subtitle: m.roleName, view: 'members', userId: m.userId, sourceKey: `user:${m.userId}`,
  }));
}

/** The one-to-one direct channel with a user: a direct channel whose only other member is that user. */
export function directChannelWith<C extends { type: string; members: readonly { userId: string }[] }>(
  channels: readonly C[],
  ownUserId: string | null | undefined,
  userId: string,
): C | undefined {
  return channels.find((c) => {
    if (c.type !== 'direct') return false;
    const others = c.members.map((m) => m.userId).filter((id) => id !== ownUserId);
    return others.length === 1 && others[0] === userId;
  });
}
