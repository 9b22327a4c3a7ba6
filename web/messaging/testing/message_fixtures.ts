import { QueryClient } from '@tanstack/react-query';
import type { MessagePages } from '../lib/message_cache';
import type { Message } from '../types';

/** A message with the fields a test names; times default to a fixed minute plus `n` seconds. */
export function msg(id: string, fields: Partial<Message> = {}, n = 0): Message {
  const at = new Date(Date.UTC(2026, 0, 1, 9, 0, n)).toISOString();
  return {
    id, channelId: 'c1', senderId: 'u2', parentMessageId: null, content: `text ${id}`, metadata: null,
    attachments: [], reactions: [], createdAt: at, updatedAt: at, ...fields,
  };
}

/** Pages newest first, as the cache keeps them: pages(['m3','m4'], ['m1','m2']). */
export function pages(...ids: string[][]): MessagePages {
  return {
    pages: ids.map((page, i) => ({ items: page.map((id) => msg(id)), ...(i < ids.length - 1 ? { nextCursor: `cur${i}` } : {}) })),
    pageParams: ids.map((_, i) => (i === 0 ? undefined : `cur${i - 1}`)),
  };
}

export const idsOf = (data: MessagePages | undefined) => data?.pages.map((page) => page.items.map((item) => item.id));

export function testClient(): QueryClient {
  return new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: Infinity, staleTime: Infinity } } });
}
