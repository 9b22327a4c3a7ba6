import type { InfiniteData } from '@tanstack/react-query';
import type { CursorPage } from '../api';

export type { CursorPage };

/** The cursor for the next (older) page, or undefined on the last one. */
export function nextPageCursor<T>(lastPage: CursorPage<T>): string | undefined {
  return lastPage.nextCursor || undefined;
}

/** Pages are kept newest first; the list reads oldest to newest. */
export function flattenCursorPages<T>(data: InfiniteData<CursorPage<T>> | undefined): T[] {
  if (!data) return [];
  return [...data.pages].reverse().flatMap((page) => page.items);
}

/** A record from realtime joins the newest page, unless some page already holds its id. */
export function appendToNewestPage<T extends { id: string }>(
  data: InfiniteData<CursorPage<T>> | undefined,
  record: T,
): InfiniteData<CursorPage<T>> | undefined {
  if (!data || data.pages.length === 0) return data;
  if (data.pages.some((page) => page.items.some((item) => item.id === record.id))) return data;
  const [newest, ...older] = data.pages;
  return { ...data, pages: [{ ...newest!, items: [...newest!.items, record] }, ...older] };
}
