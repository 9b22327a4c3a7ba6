import { createContext, useContext, useState, type ReactNode } from 'react';
import { memoryDraftStore, type DraftStore } from '../composer/draft_store';

/**
 * The draft store the conversation screens hand their composers. The app provides the lasting one
 * once; without a provider, drafts live in memory for the page's life (one store for all screens,
 * so switching conversations keeps them).
 */
const fallbackStore = memoryDraftStore();
const DraftStoreContext = createContext<DraftStore>(fallbackStore);

export function DraftStoreProvider({ store, children }: { store?: DraftStore; children: ReactNode }) {
  const [value] = useState(() => store ?? memoryDraftStore());
  return <DraftStoreContext.Provider value={store ?? value}>{children}</DraftStoreContext.Provider>;
}

export const useDraftStore = () => useContext(DraftStoreContext);
