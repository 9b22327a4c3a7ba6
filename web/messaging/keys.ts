/**
 * Query keys of conversations. Hooks, mutation invalidations and realtime
 * patches all take their keys from here. Message lists are keyed by channel
 * (a search inside the channel adds the query text); invalidation is by prefix.
 */
// The channel list's keys are the foundation's: notifications read channel names from the same cache.
export { channelKeys } from '../app/query';

export const messageKeys = {
  all: () => ['messages'] as const,
  channel: (channelId: string) => ['messages', channelId] as const,
  search: (channelId: string, query: string) => ['messages', channelId, query] as const,
};

export const threadKeys = {
  all: () => ['thread'] as const,
  thread: (parentId: string) => ['thread', parentId] as const,
  participants: (parentId: string) => ['thread-participants', parentId] as const,
};

export const pinnedKeys = { channel: (channelId: string) => ['pinned', channelId] as const };

export const linkPreviewKeys = { url: (url: string) => ['link-preview', url] as const };
