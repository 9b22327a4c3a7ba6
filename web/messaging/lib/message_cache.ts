import type { InfiniteData, QueryClient, QueryKey } from '@tanstack/react-query';
import type { CursorPage } from '../../app/query';
import { MESSAGE_PAGE_SIZE } from '../api';
import type { Message } from '../types';

/**
 * Patches of cached conversations, shared by the mutation hooks, the realtime
 * handlers and the offline send. Pages are kept newest first and each page's
 * items oldest first, so a new message goes to the end of the first page.
 * Each patch leaves the cache alone when the conversation is not loaded.
 */

export type MessagePages = InfiniteData<CursorPage<Message>>;

const holds = (data: MessagePages, id: string) => data.pages.some((page) => page.items.some((item) => item.id === id));

/** The pages with the message at the end of the newest page, unless any page already holds its id. */
export function withAppended(data: MessagePages | undefined, message: Message, checkId = true): MessagePages | undefined {
  if (!data || data.pages.length === 0) return data;
  if (checkId && holds(data, message.id)) return data;
  const [newest, ...older] = data.pages;
  return { ...data, pages: [{ ...newest!, items: [...newest!.items, message] }, ...older] };
}

/** The pages with the item of that id replaced by `change` of it; pages and their order stay. */
export function withReplaced(data: MessagePages | undefined, id: string, change: (message: Message) => Message): MessagePages | undefined {
  if (!data || !holds(data, id)) return data;
  return {
    ...data,
    pages: data.pages.map((page) =>
      page.items.some((item) => item.id === id) ? { ...page, items: page.items.map((item) => (item.id === id ? change(item) : item)) } : page,
    ),
  };
}

/**
 * Live messages join the newest page, so a conversation followed for a long time has one newest
 * page that only grows. Past this many items it is cut back to a freshly fetched newest page.
 */
export const NEWEST_PAGE_LIMIT = 3 * MESSAGE_PAGE_SIZE;

export const hasOvergrownNewestPage = (data: MessagePages | undefined) => (data?.pages[0]?.items.length ?? 0) > NEWEST_PAGE_LIMIT;

const isLocalId = (id: string) => id.startsWith('local-');

/**
 * The conversation cut back to `fresh`, its newest page as just fetched, with its cursor to the
 * pages before it (those are dropped here and fetched again when the list asks for them). What the
 * cache holds after the fetched page's newest message (arrived while the fetch was on its way) and
 * queued copies the server has not stored stay at the end. An empty fetched page changes nothing.
 */
export function withNewestPageOnly(data: MessagePages | undefined, fresh: CursorPage<Message>): MessagePages | undefined {
  const anchor = fresh.items.at(-1);
  if (!data || !anchor) return data;
  const cached = [...data.pages].reverse().flatMap((page) => page.items);
  const fetchedIds = new Set(fresh.items.map((item) => item.id));
  const storedClientIds = new Set(fresh.items.flatMap((item) => (item.clientMessageId ? [localIdOf(item.clientMessageId)] : [])));
  const anchorAt = cached.findIndex((item) => item.id === anchor.id);
  const later = cached.filter((item, index) => {
    if (fetchedIds.has(item.id)) return false;
    if (isLocalId(item.id)) return !storedClientIds.has(item.id);
    return anchorAt >= 0 ? index > anchorAt : item.createdAt > anchor.createdAt;
  });
  return { pages: [{ ...fresh, items: [...fresh.items, ...later] }], pageParams: [undefined] };
}

/** A deleted message keeps its place with empty content and no attachments. */
export function asDeleted(message: Message, deletedAt: string): Message {
  return { ...message, content: '', attachments: [], deletedAt };
}

/** The id a queued copy of a message carries: "local-" and the client id it was sent with. */
export const localIdOf = (clientMessageId: string) => `local-${clientMessageId}`;

/**
 * The pages with a server copy added: it takes the place of its own queued copy
 * when one is shown, else joins the newest page; nothing when an id is there.
 */
export function withServerCopy(data: MessagePages | undefined, message: Message): MessagePages | undefined {
  if (!data) return data;
  const local = message.clientMessageId ? localIdOf(message.clientMessageId) : null;
  if (!local || !holds(data, local)) return withAppended(data, message);
  if (holds(data, message.id)) {
    return { ...data, pages: data.pages.map((page) => ({ ...page, items: page.items.filter((item) => item.id !== local) })) };
  }
  return withReplaced(data, local, () => message);
}

/** Appends a server copy to a cached conversation, with the id check on every page. */
export function appendMessage(client: QueryClient, key: QueryKey, message: Message): void {
  if (!client.getQueryData(key)) return;
  client.setQueryData<MessagePages>(key, (data) => withServerCopy(data, message));
}

/** Whether the pages hold the server's copy of the message whose queued copy has `localId`. */
function holdsStoredCopyOf(data: MessagePages, localId: string): boolean {
  if (!isLocalId(localId)) return false;
  return data.pages.some((page) => page.items.some((item) => !!item.clientMessageId && localIdOf(item.clientMessageId) === localId));
}

/** The pages without the message `id`. */
export function withoutMessage(data: MessagePages | undefined, id: string): MessagePages | undefined {
  if (!data) return data;
  return { ...data, pages: data.pages.map((page) => ({ ...page, items: page.items.filter((item) => item.id !== id) })) };
}

/**
 * Appends a local pending copy, unless the server's copy is already there; local ids are unique.
 * The copy changes nothing about how fresh the conversation is. One whose first
 * page never arrived (written offline right after opening it) gets a page
 * holding just the copy, dated so that the first fetch that succeeds replaces it.
 */
export function appendPendingMessage(client: QueryClient, key: QueryKey, message: Message): void {
  const data = client.getQueryData<MessagePages>(key);
  const updatedAt = client.getQueryState(key)?.dataUpdatedAt ?? 0;
  // A delivery that came first (a flush as soon as the message was queued) already put the stored copy here.
  if (data && holdsStoredCopyOf(data, message.id)) return;
  if (data && data.pages.length > 0) {
    client.setQueryData<MessagePages>(key, withAppended(data, message, false), { updatedAt });
    return;
  }
  client.setQueryData<MessagePages>(key, { pages: [{ items: [message] }], pageParams: [undefined] }, { updatedAt: 0 });
}

/**
 * Whether `incoming` may replace `cached`: a copy older than the cached one (an
 * edit event overtaken by a later one) is ignored, and a deleted message is
 * never brought back by a late copy of its living self.
 */
export function isNewerCopy(cached: Message, incoming: Message): boolean {
  if (cached.deletedAt && !incoming.deletedAt) return false;
  const before = Date.parse(cached.updatedAt);
  const after = Date.parse(incoming.updatedAt);
  return !(Number.isFinite(before) && Number.isFinite(after) && after < before);
}

/** Replaces the message with the same id by the given copy, unless the cached one is newer. */
export function replaceMessage(client: QueryClient, key: QueryKey, message: Message): void {
  patchMessage(client, key, message.id, (cached) => (isNewerCopy(cached, message) ? { ...cached, ...message } : cached));
}

export function patchMessage(client: QueryClient, key: QueryKey, id: string, change: (message: Message) => Message): void {
  if (!client.getQueryData(key)) return;
  client.setQueryData<MessagePages>(key, (data) => withReplaced(data, id, change));
}

export function markMessageDeleted(client: QueryClient, key: QueryKey, id: string, deletedAt: string): void {
  patchMessage(client, key, id, (message) => asDeleted(message, deletedAt));
}
