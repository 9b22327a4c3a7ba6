import { useMemo, useRef } from 'react';
import type { User } from '../../../app/api';
import { useMe, useUsers } from '../../../app/query';
import type { Channel, Message } from '../../types';

const STORED_MENTION = /<@([^>\s]+)>/g;

/** Everybody the panel names: senders and people mentioned in the parent and replies, the channel's members, the participants. */
export function threadPeopleIds(messages: readonly Message[], channel: Channel | undefined, participants: readonly string[]): string[] {
  const ids = new Set<string>(participants);
  for (const message of messages) {
    ids.add(message.senderId);
    for (const match of message.content.matchAll(STORED_MENTION)) ids.add(match[1]!);
  }
  for (const member of channel?.members ?? []) ids.add(member.userId);
  return [...ids].sort();
}

/** The given user map with the people it lacks fetched and merged in; the map keeps its identity until somebody new arrives. */
export function useThreadPeople(given: ReadonlyMap<string, User>, ids: readonly string[]) {
  const me = useMe().data ?? null;
  const missing = useMemo(() => ids.filter((id) => !given.has(id)), [ids, given]);
  const fetched = useUsers(missing).data;
  const merged = useRef<{ given: ReadonlyMap<string, User>; users: ReadonlyMap<string, User> }>({ given, users: given });
  const users = useMemo(() => {
    const extra = [...(fetched ?? []), ...(me ? [me] : [])].filter((u) => merged.current.users.get(u.id) !== u && !given.has(u.id));
    if (merged.current.given === given && extra.length === 0) return merged.current.users;
    const next = new Map(merged.current.given === given ? merged.current.users : given);
    for (const user of extra) next.set(user.id, user);
    merged.current = { given, users: next };
    return next;
  }, [given, fetched, me]);
  return { viewer: me, users };
}
