import { useEffect, type ReactNode } from 'react';
import { lastingDraftStore } from '../lib/lasting_drafts';
import { DraftStoreProvider } from './conversation/draft_store_context';
import { loadLastingLists } from './saved/lasting_lists';

/** Around the workspace: drafts and saved messages load when it opens, so a composer opened later finds its draft. */
export function MessagingFrame({ children }: { children: ReactNode }) {
  useEffect(() => void loadLastingLists(), []);
  return <DraftStoreProvider store={lastingDraftStore}>{children}</DraftStoreProvider>;
}
