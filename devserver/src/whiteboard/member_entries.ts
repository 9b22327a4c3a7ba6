/**
 * Entries that belong to one member each: the votes on a board object (member id to a count), the
 * reactions on objects and comments (emoji to member ids), the followers and unread marks of a
 * comment. A change saved by one member moves only that member's own entries; everyone else's are
 * kept as stored, so two members voting or reacting at once both count, whatever their screens
 * held when they saved.
 */
type Votes = Record<string, number>;
type Reactions = Record<string, string[]>;

const isMap = (v: unknown): v is Record<string, unknown> => !!v && typeof v === 'object' && !Array.isArray(v);
const idList = (v: unknown): string[] => (Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : []);

/** A vote cast before the member's id was known counts under "me", which is the caller's too. */
const ownVoteKey = (key: string, actorId: string) => key === actorId || key === 'me';

export function mergeVotes(stored: unknown, incoming: unknown, actorId: string): Votes {
  const out: Votes = {};
  if (isMap(stored)) for (const [key, count] of Object.entries(stored)) if (!ownVoteKey(key, actorId) && typeof count === 'number') out[key] = count;
  if (isMap(incoming)) for (const [key, count] of Object.entries(incoming)) if (ownVoteKey(key, actorId) && typeof count === 'number') out[key] = count;
  return out;
}

/** The stored list with the actor in or out as the incoming list has them; order kept, the actor last when added. */
export function mergeMemberList(stored: unknown, incoming: unknown, actorId: string): string[] {
  const before = idList(stored);
  if (!idList(incoming).includes(actorId)) return before.filter((id) => id !== actorId);
  return before.includes(actorId) ? before : [...before, actorId];
}

export function mergeReactions(stored: unknown, incoming: unknown, actorId: string): Reactions {
  const before = isMap(stored) ? stored : {};
  const after = isMap(incoming) ? incoming : {};
  const out: Reactions = {};
  for (const emoji of new Set([...Object.keys(before), ...Object.keys(after)])) {
    const members = mergeMemberList(before[emoji], after[emoji], actorId);
    if (members.length) out[emoji] = members;
  }
  return out;
}

/** Board object metadata as saved by `actorId` over what is stored. */
export function mergeObjectMetadata(stored: Record<string, unknown> | undefined, incoming: Record<string, unknown>, actorId: string): Record<string, unknown> {
  const out = { ...incoming };
  const votes = mergeVotes(stored?.votes, incoming.votes, actorId);
  if (Object.keys(votes).length || 'votes' in incoming) out.votes = votes;
  const reactions = mergeReactions(stored?.reactions, incoming.reactions, actorId);
  if (Object.keys(reactions).length || 'reactions' in incoming) out.reactions = reactions;
  return out;
}

/**
 * Comment metadata as saved by `actorId`: pin and colour are as sent; followers, unread marks and
 * reactions keep everyone else's entries and are left out when nobody holds one.
 */
export function mergeCommentMetadata<T extends { unreadBy?: string[]; followers?: string[]; reactions?: Reactions }>(stored: T, incoming: T, actorId: string): T {
  const out = { ...incoming };
  for (const key of ['unreadBy', 'followers'] as const) {
    const members = mergeMemberList(stored[key], incoming[key], actorId);
    if (members.length || incoming[key] !== undefined) out[key] = members;
    else delete out[key];
  }
  const reactions = mergeReactions(stored.reactions, incoming.reactions, actorId);
  if (Object.keys(reactions).length || incoming.reactions !== undefined) out.reactions = reactions;
  else delete out.reactions;
  return out;
}
