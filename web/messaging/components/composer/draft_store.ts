/**
 * Where the composer keeps what was typed per conversation. The composer only needs these three
 * calls; the lasting store (local database in the shell, web storage outside) implements them.
 */
export interface DraftStore {
  /** The draft of a key, "" when none. */
  load(key: string): string;
  /** Stores the text as typed (not trimmed) with the current time. */
  save(key: string, text: string): void;
  clear(key: string): void;
}

/** Draft keys: one per channel or direct conversation, one per thread. */
export const draftKeys = {
  channel: (channelId: string) => `channel:${channelId}`,
  thread: (channelId: string, parentMessageId: string) => `thread:${channelId}:${parentMessageId}`,
};

/** A store in memory, for tests and pages that keep no drafts across launches. */
export function memoryDraftStore(initial: Record<string, string> = {}): DraftStore & { entries: Map<string, string> } {
  const entries = new Map(Object.entries(initial));
  return {
    entries,
    load: (key) => entries.get(key) ?? '',
    save: (key, text) => void entries.set(key, text),
    clear: (key) => void entries.delete(key),
  };
}
