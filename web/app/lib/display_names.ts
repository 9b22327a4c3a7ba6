/** How people and channels are named on screen. */

export interface NamedUser {
  firstName?: string | null;
  lastName?: string | null;
  email?: string | null;
}

/** First and last name, else the part of the e-mail before "@", else the fallback. */
export function getUserDisplayName(user: NamedUser | null | undefined, fallback = 'Unknown'): string {
  if (!user) return fallback;
  const name = `${user.firstName ?? ''} ${user.lastName ?? ''}`.trim();
  if (name) return name;
  const local = user.email?.split('@')[0]?.trim();
  return local || fallback;
}

export interface NamedChannel {
  type?: string | null;
  name?: string | null;
  members?: ReadonlyArray<{ userId: string }> | null;
  memberIds?: readonly string[] | null;
}

/**
 * A channel's name; a direct channel is named after its other members: one or
 * two joined by ", ", more as the first two and " +" the number of the rest.
 */
export function getChannelDisplayName(
  channel: NamedChannel,
  ownUserId: string | null | undefined,
  usersById: Readonly<Record<string, NamedUser | undefined>>,
): string {
  if (channel.type !== 'direct') return channel.name || 'Channel';
  const ids = channel.memberIds ?? channel.members?.map((m) => m.userId) ?? [];
  const names = ids.filter((id) => id !== ownUserId).map((id) => getUserDisplayName(usersById[id]));
  if (names.length === 0) return channel.name || 'Direct message';
  if (names.length <= 2) return names.join(', ');
  return `${names.slice(0, 2).join(', ')} +${names.length - 2}`;
}
