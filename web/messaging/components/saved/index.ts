// Stand-in: the lasting saved-message store replaces this file. The signatures are final.

export interface SavedMessage {
  id: string;
  channelId: string;
  content: string;
  senderId: string;
  createdAt: string;
  savedAt: string;
}

export type SavedMessageInput = Omit<SavedMessage, 'savedAt'>;

/** The saved messages of the active organisation, oldest saved first. */
export function listSavedMessages(): SavedMessage[] {
  return [];
}

export function isMessageSaved(_messageId: string): boolean {
  return false;
}

/** Removes the entry when present, else appends it; answers whether the message is saved afterwards. */
export function toggleSavedMessage(_message: SavedMessageInput): boolean {
  return false;
}
