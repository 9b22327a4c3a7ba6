import { useEffect, useState } from 'react';
import { FilePenLine, Trash2 } from 'lucide-react';
import { Button, EmptyState, PageHeader } from '@zentrova-one/ui';
import type { User } from '../../../app/api';
import { useMe } from '../../../app/query';
import { byNewestDraft, draftTarget } from '../../lib/draft_targets';
import { lastingDraftStore, type DraftEntry, type LastingDraftStore } from '../../lib/lasting_drafts';
import { openConversation, useChannelNames } from './conversation_links';
import { DRAFTS_TEXT as T, localDateTime } from './saved_text';

const NO_USERS: ReadonlyMap<string, User> = new Map();

export interface DraftsPageProps {
  store?: LastingDraftStore;
}

/** View `drafts`: every unsent text of the active organisation, newest first, leading back to its conversation. */
export function DraftsPage({ store = lastingDraftStore }: DraftsPageProps) {
  const [drafts, setDrafts] = useState<DraftEntry[] | null>(null);
  useEffect(() => {
    let alive = true;
    void store.ready().then(() => alive && setDrafts(store.entries().sort(byNewestDraft)));
    return () => void (alive = false);
  }, [store]);
  const channels = useChannelNames(useMe().data?.id ?? null, NO_USERS);

  const remove = (key: string) => {
    store.clear(key);
    setDrafts((list) => list?.filter((d) => d.key !== key) ?? null);
  };

  return (
    <div className="mx-auto w-full max-w-3xl p-6">
      <PageHeader title={T.heading} />
      {drafts && drafts.length === 0 && <EmptyState icon={FilePenLine} title={T.emptyTitle} description={T.emptyText} />}
      <ul className="grid gap-2">
        {drafts?.map((draft) => {
          const target = draftTarget(draft.key);
          const known = target.channelId ? channels.get(target.channelId) : undefined;
          const place = known?.name ?? (target.isThread ? T.threadReply : T.unknownChannel);
          return (
            <li key={draft.key} className="flex items-start gap-3 rounded-lg border border-border bg-surface-elevated p-3 hover:bg-border/20">
              <button type="button" disabled={!target.channelId} onClick={() => target.channelId && openConversation(target.channelId, known?.channel)}
                className="min-w-0 flex-1 text-left disabled:cursor-default">
                <span className="flex flex-wrap items-center gap-1.5 text-xs text-text-muted">
                  <span className="font-medium text-text-secondary">{place}</span>
                  {draft.updatedAt && (
                    <>
                      <span aria-hidden>{T.separator}</span>
                      <time dateTime={draft.updatedAt}>{localDateTime(draft.updatedAt)}</time>
                    </>
                  )}
                </span>
                <span className="mt-0.5 line-clamp-2 text-sm whitespace-pre-wrap text-text">{draft.value}</span>
              </button>
              <Button variant="ghost" size="icon" aria-label={T.remove} title={T.remove} onClick={() => remove(draft.key)}>
                <Trash2 aria-hidden />
              </Button>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
