/**
 * Where a draft leads back to: "channel:<id>" is a channel or direct conversation,
 * "thread:<channel>:<parent>" a thread reply (which opens its channel).
 */
export interface DraftTarget {
  channelId: string | null;
  isThread: boolean;
}

export function draftTarget(key: string): DraftTarget {
  if (key.startsWith('channel:')) return { channelId: key.slice('channel:'.length) || null, isThread: false };
  if (key.startsWith('thread:')) return { channelId: key.split(':')[1] || null, isThread: true };
  return { channelId: null, isThread: false };
}

/** Newest first by `updatedAt` (compared as texts); drafts without a time come last. */
export function byNewestDraft<T extends { updatedAt: string }>(a: T, b: T): number {
  if (!a.updatedAt || !b.updatedAt) return a.updatedAt ? -1 : b.updatedAt ? 1 : 0;
  return a.updatedAt < b.updatedAt ? 1 : a.updatedAt > b.updatedAt ? -1 : 0;
}
