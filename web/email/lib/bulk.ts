// The optimistic rewrite of cached thread pages for a bulk action, and what stays in view.
import type { EmailThread, ThreadPage } from '../types';

export const BULK_ACTIONS = ['archive', 'spam', 'trash', 'read', 'unread', 'delete'] as const;
export type BulkAction = (typeof BULK_ACTIONS)[number];

/** One cached list: its folder (from its key) and its pages. */
export interface CachedList {
  folder: string;
  pages: ThreadPage[];
}

function rewrite(thread: EmailThread, action: BulkAction, inboxView: boolean): EmailThread | null {
  switch (action) {
    case 'archive': return inboxView ? null : { ...thread, folder: 'archive' };
    case 'trash': case 'spam': case 'delete': return { ...thread, folder: action };
    case 'read': return { ...thread, isRead: true };
    case 'unread': return { ...thread, isRead: false };
  }
}

/** Whether a thread rewritten by `action` still belongs to a list of `folder`. */
function stays(action: BulkAction, folder: string): boolean {
  if (action === 'delete') return false;
  if (action === 'trash') return folder === 'trash';
  if (action === 'spam') return folder === 'spam';
  return true;
}

/** The pages of one cached list after `action` on `threadIds` (new objects; the input is left as it was, for the rollback). */
export function rewritePages(list: CachedList, action: BulkAction, threadIds: ReadonlySet<string>): ThreadPage[] {
  const inboxView = list.folder === 'inbox';
  const keep = stays(action, list.folder);
  return list.pages.map((page) => {
    let changed = false;
    const threads: EmailThread[] = [];
    for (const thread of page.threads) {
      if (!threadIds.has(thread.id)) {
        threads.push(thread);
        continue;
      }
      changed = true;
      const next = rewrite(thread, action, inboxView);
      if (next && keep) threads.push(next);
    }
    return changed ? { ...page, threads } : page;
  });
}

/** The pages with one thread's star flipped. */
export function toggleStar(pages: ThreadPage[], threadId: string, starred: boolean): ThreadPage[] {
  return pages.map((page) => (page.threads.some((t) => t.id === threadId)
    ? { ...page, threads: page.threads.map((t) => (t.id === threadId ? { ...t, isStarred: starred } : t)) }
    : page));
}
