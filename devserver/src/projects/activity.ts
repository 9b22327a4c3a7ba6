import type { App } from '../core/app.ts';
import type { Activity } from './records.ts';

let seq = 0;

/** Writes one line of a project's activity. */
export function recordActivity(app: App, projectId: string, actorId: string, action: string, resourceType: string, resourceId: string, metadata: Record<string, unknown> = {}): Activity {
  return app.store.projectActivity.insert({ projectId, action, actorId, resourceType, resourceId, metadata, createdAt: new Date().toISOString(), seq: ++seq });
}

export const PAGE_SIZE = 20;

/**
 * One page of a list kept in `seq` order. `newestFirst` answers the newest
 * page first with its items newest first (activity); otherwise the newest page
 * first with its items oldest first (comments, shown oldest page first).
 * The cursor is the `seq` of the oldest item already given.
 */
export function cursorPage<T extends { seq: number }>(items: T[], cursor: unknown, itemsNewestFirst: boolean, size = PAGE_SIZE): { items: T[]; nextCursor?: string } {
  const before = typeof cursor === 'string' && /^\d{1,15}$/.test(cursor) ? Number(cursor) : Infinity;
  const older = items.filter((item) => item.seq < before).sort((a, b) => b.seq - a.seq);
  const page = older.slice(0, size);
  const next = older.length > size ? String(page[page.length - 1]!.seq) : undefined;
  const ordered = itemsNewestFirst ? page : [...page].reverse();
  return next ? { items: ordered, nextCursor: next } : { items: ordered };
}
