import type { InfiniteData, QueryClient, QueryKey } from '@tanstack/react-query';
import { appendToNewestPage, type CursorPage } from '../query';

/**
 * Changes to cached cursor-paged lists (conversations, threads, meeting chat)
 * made in place of a refetch. Pages are kept newest first; a new record joins
 * the end of the newest page. Each helper leaves a list that is not cached
 * alone: it loads from the server when it is next opened.
 */

export type Pages<T> = InfiniteData<CursorPage<T>>;
type WithId = { id: string };

/** Appends `record` to the newest page of the list under `key`, unless some page holds its id already. */
export function appendRecord<T extends WithId>(client: QueryClient, key: QueryKey, record: T): void {
  const current = client.getQueryData<Pages<T>>(key);
  const next = appendToNewestPage(current, record);
  if (next !== current) client.setQueryData(key, next);
}

/** Puts `record` first in a plain cached list, unless it holds its id already. */
export function prependToList<T extends WithId>(client: QueryClient, key: QueryKey, record: T): void {
  const current = client.getQueryData<T[]>(key);
  if (!Array.isArray(current) || current.some((item) => item.id === record.id)) return;
  client.setQueryData(key, [record, ...current]);
}

/** The pages with the item of `id` replaced by `change(item)`; the same object when no page holds it. */
export function mapRecord<T extends WithId>(data: Pages<T> | undefined, id: string, change: (item: T) => T): Pages<T> | undefined {
  if (!data) return data;
  let changed = false;
  const pages = data.pages.map((page) => {
    const index = page.items.findIndex((item) => item.id === id);
    if (index === -1) return page;
    changed = true;
    const items = page.items.slice();
    items[index] = change(items[index]!);
    return { ...page, items };
  });
  return changed ? { ...data, pages } : data;
}

/** Replaces the record of `id` on every page of the list under `key` by `change(record)`. */
export function patchRecord<T extends WithId>(client: QueryClient, key: QueryKey, id: string, change: (item: T) => T): void {
  const current = client.getQueryData<Pages<T>>(key);
  const next = mapRecord(current, id, change);
  if (next !== current) client.setQueryData(key, next);
}
