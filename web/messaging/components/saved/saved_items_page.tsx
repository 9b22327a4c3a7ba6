import { useCallback, useEffect, useMemo, useState } from 'react';
import { Bookmark, BookmarkX } from 'lucide-react';
import { Button, EmptyState, PageHeader } from '@zentrova-one/ui';
import type { User } from '../../../app/api';
import { getUserDisplayName } from '../../../app/lib';
import { useMe, useUsers } from '../../../app/query';
import { MessageBody } from '../message_body';
import { openConversation, useChannelNames } from './conversation_links';
import { savedMessageStore, type SavedMessage, type SavedMessageStore } from './saved_messages';
import { SAVED_TEXT as T, localDateTime } from './saved_text';

const STORED_MENTION = /<@([^>\s]+)>/g;

/** The saved list newest saved first, read once the store has loaded (and again after a removal). */
function useSavedList(store: SavedMessageStore) {
  const [list, setList] = useState<SavedMessage[] | null>(null);
  const read = useCallback(() => setList([...store.list()].reverse()), [store]);
  useEffect(() => {
    let alive = true;
    void store.ready().then(() => alive && read());
    return () => void (alive = false);
  }, [store, read]);
  return { list, read };
}

export interface SavedItemsPageProps {
  store?: SavedMessageStore;
}

/** View `saved`: the member's bookmarks of messages, leading back to their conversations. */
export function SavedItemsPage({ store = savedMessageStore }: SavedItemsPageProps) {
  const { list, read } = useSavedList(store);
  const viewerId = useMe().data?.id ?? null;
  const ids = useMemo(() => {
    const all = new Set<string>();
    for (const m of list ?? []) {
      all.add(m.senderId);
      for (const match of m.content.matchAll(STORED_MENTION)) all.add(match[1]!);
    }
    return [...all].filter(Boolean).sort();
  }, [list]);
  const fetched = useUsers(ids).data;
  const users = useMemo(() => new Map<string, User>((fetched ?? []).map((u) => [u.id, u])), [fetched]);
  const channels = useChannelNames(viewerId, users);

  const remove = (message: SavedMessage) => {
    store.toggle(message);
    read();
  };

  return (
    <div className="mx-auto w-full max-w-3xl p-6">
      <PageHeader title={T.heading} />
      {list && list.length === 0 && <EmptyState icon={Bookmark} title={T.emptyTitle} description={T.emptyText} />}
      <ul className="grid gap-2">
        {list?.map((message) => {
          const known = channels.get(message.channelId);
          const sender = getUserDisplayName(users.get(message.senderId), '?');
          return (
            <li key={message.id} className="group flex items-start gap-3 rounded-lg border border-border bg-surface-elevated p-3 hover:bg-border/20">
              <button type="button" onClick={() => openConversation(message.channelId, known?.channel)} className="flex min-w-0 flex-1 items-start gap-3 text-left">
                <span aria-hidden className="flex size-9 shrink-0 items-center justify-center rounded-full bg-primary/10 text-xs font-semibold text-primary">
                  {sender.slice(0, 2).toUpperCase()}
                </span>
                <span className="min-w-0 flex-1">
                  <span className="flex flex-wrap items-center gap-1.5 text-xs text-text-muted">
                    <span className="font-medium text-text-secondary">{known?.name ?? T.unknownChannel}</span>
                    <span aria-hidden>{T.separator}</span>
                    <time dateTime={message.createdAt}>{localDateTime(message.createdAt)}</time>
                  </span>
                  <MessageBody content={message.content} users={users} viewerId={viewerId} className="mt-0.5 line-clamp-2 text-sm" />
                </span>
              </button>
              <Button variant="ghost" size="icon" aria-label={T.remove} title={T.remove} onClick={() => remove(message)}>
                <BookmarkX aria-hidden />
              </Button>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
