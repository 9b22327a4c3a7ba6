import { useMemo, useRef } from 'react';
import { useMembers, type Member } from '../../../app/members';
import type { User } from '../../../app/api';
import { useMe, useUsers } from '../../../app/query';
import { STORED_MENTION } from '../../lib/mentions';
import type { Channel, Message } from '../../types';

export interface ConversationPeople {
  viewer: User | null;
  /** Everybody the conversation names: organisation and channel members, senders, mentioned users. */
  users: ReadonlyMap<string, User>;
  organisationMembers: Member[];
}

/** The ids a list of messages names: senders, quoted senders, forwarded senders and mentioned users. */
export function namedUserIds(messages: readonly Message[]): Set<string> {
  const ids = new Set<string>();
  for (const message of messages) {
    ids.add(message.senderId);
    if (message.metadata?.replyTo) ids.add(message.metadata.replyTo.senderId);
    if (message.metadata?.forwarded?.senderId) ids.add(message.metadata.forwarded.senderId);
    for (const match of message.content.matchAll(STORED_MENTION)) ids.add(match[1]!);
  }
  return ids;
}

/**
 * The people of a conversation screen, kept as one map that only changes when somebody new
 * arrives, so memoised rows are not redrawn by an unrelated fetch.
 */
export function useConversationPeople(channels: readonly Channel[], messages: readonly Message[]): ConversationPeople {
  const me = useMe();
  const members = useMembers();
  const organisationMembers = useMemo(() => members.data ?? [], [members.data]);
  const ids = useMemo(() => {
    const all = namedUserIds(messages);
    for (const member of organisationMembers) all.add(member.userId);
    for (const channel of channels) for (const member of channel.members) all.add(member.userId);
    return [...all].sort();
  }, [messages, organisationMembers, channels]);
  const fetched = useUsers(ids);

  const known = useRef<Map<string, User>>(new Map());
  const users = useMemo(() => {
    const incoming = [...(fetched.data ?? []), ...(me.data ? [me.data] : [])];
    const changed = incoming.some((user) => known.current.get(user.id) !== user && JSON.stringify(known.current.get(user.id)) !== JSON.stringify(user));
    if (changed) {
      const next = new Map(known.current);
      for (const user of incoming) next.set(user.id, user);
      known.current = next;
    }
    return known.current;
  }, [fetched.data, me.data]);

  return { viewer: me.data ?? null, users, organisationMembers };
}
