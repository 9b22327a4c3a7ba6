import { QueryClient, type InfiniteData } from '@tanstack/react-query';
import { emailKeys } from '../keys';
import { applyBulkToCache, restoreSnapshot } from './cache';
import type { EmailThread, ThreadPage } from '../types';
import { rewritePages, toggleStar, type BulkAction } from './bulk';

const thread = (id: string, folder = 'inbox', isRead = false): EmailThread => ({
  id, subject: id, snippet: '', senders: ['x'], messageCount: 1, isRead, isStarred: false, isImportant: false, hasAttachments: false, lastMessageAt: '2026-01-01T00:00:00Z', snoozedUntil: null, folder,
});
const pages = (folder: string): ThreadPage[] => [{ threads: [thread('a', folder), thread('b', folder)], nextCursor: '2' }, { threads: [thread('c', folder)] }];
const view = (result: ThreadPage[]) => result.flatMap((p) => p.threads.map((t) => `${t.id}:${t.folder}:${t.isRead ? 'read' : 'unread'}`));

describe('the bulk rewrite of cached pages', () => {
  it.each<[BulkAction, string, string[]]>([
    ['archive', 'inbox', ['b:inbox:unread']],
    ['archive', 'starred', ['a:archive:unread', 'b:starred:unread', 'c:archive:unread']],
    ['trash', 'inbox', ['b:inbox:unread']],
    ['trash', 'trash', ['a:trash:unread', 'b:trash:unread', 'c:trash:unread']],
    ['spam', 'all', ['b:all:unread']],
    ['spam', 'spam', ['a:spam:unread', 'b:spam:unread', 'c:spam:unread']],
    ['delete', 'trash', ['b:trash:unread']],
    ['read', 'inbox', ['a:inbox:read', 'b:inbox:unread', 'c:inbox:read']],
    ['unread', 'sent', ['a:sent:unread', 'b:sent:unread', 'c:sent:unread']],
  ])('%s in %s', (action, folder, expected) => {
    const before = pages(folder);
    const copy = structuredClone(before);
    expect(view(rewritePages({ folder, pages: before }, action, new Set(['a', 'c'])))).toEqual(expected);
    expect(before).toEqual(copy);
  });

  it('keeps the pages it does not touch as they were', () => {
    const before = pages('inbox');
    const after = rewritePages({ folder: 'inbox', pages: before }, 'archive', new Set(['c']));
    expect(after[0]).toBe(before[0]);
    expect(after[0]!.nextCursor).toBe('2');
  });

  it('flips one star', () => {
    expect(toggleStar(pages('inbox'), 'b', true).flatMap((p) => p.threads.filter((t) => t.isStarred).map((t) => t.id))).toEqual(['b']);
  });
});

describe('the cache rewrite and its rollback', () => {
  it('rewrites every cached list by its own folder and the snapshot puts all back', () => {
    const client = new QueryClient();
    const inboxKey = emailKeys.threads('m1', 'inbox', null, '');
    const trashKey = emailKeys.threads('m1', 'trash', null, '');
    const data = (folder: string): InfiniteData<ThreadPage, string | undefined> => ({ pages: pages(folder), pageParams: [undefined, '2'] });
    client.setQueryData(inboxKey, data('inbox'));
    client.setQueryData(trashKey, data('trash'));
    client.setQueryData(emailKeys.unread(), { folders: { 'm1:inbox': 3 } });

    const snapshot = applyBulkToCache(client, 'trash', ['a']);
    expect(view(client.getQueryData<InfiniteData<ThreadPage>>(inboxKey)!.pages)).toEqual(['b:inbox:unread', 'c:inbox:unread']);
    expect(view(client.getQueryData<InfiniteData<ThreadPage>>(trashKey)!.pages)).toEqual(['a:trash:unread', 'b:trash:unread', 'c:trash:unread']);

    restoreSnapshot(client, snapshot);
    expect(client.getQueryData(inboxKey)).toEqual(data('inbox'));
    expect(client.getQueryData(trashKey)).toEqual(data('trash'));
  });
});
