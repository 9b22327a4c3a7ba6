import { savedMessageStore, type SavedMessageInput, type SavedMessage } from './saved_messages';

export { savedMessageStore, savedMessagesStorageKey, createSavedMessageStore, type SavedMessage, type SavedMessageInput, type SavedMessageStore } from './saved_messages';

/** The saved messages of the active organisation, oldest saved first. */
export function listSavedMessages(): SavedMessage[] {
  return savedMessageStore.list();
}

export function isMessageSaved(messageId: string): boolean {
  return savedMessageStore.isSaved(messageId);
}

/** Removes the entry when present, else appends it; answers whether the message is saved afterwards. */
export function toggleSavedMessage(message: SavedMessageInput): boolean {
  return savedMessageStore.toggle(message);
}

export { SavedItemsPage, type SavedItemsPageProps } from './saved_items_page';
export { DraftsPage, type DraftsPageProps } from './drafts_page';
export { SAVED_TEXT, DRAFTS_TEXT } from './saved_text';
export { lastingDraftStore, createLastingDraftStore, type LastingDraftStore, type DraftEntry } from '../../lib/lasting_drafts';
