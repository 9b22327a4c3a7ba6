/**
 * The offline outbox as messaging uses it. The app's outbox (kept in the local
 * database inside the shell) provides these operations for the active
 * organisation; items are listed oldest first.
 */
export interface QueuedMessagePayload {
  channelId: string;
  content: string;
  attachmentIds: string[];
  parentMessageId: string | null;
  replyToMessageId: string | null;
  /** Kept from the first attempt, so the server stores a retried message once. */
  clientMessageId: string;
}

export interface QueuedMessage {
  id: string;
  payload: QueuedMessagePayload;
}

export interface MessageOutbox {
  enqueue(payload: QueuedMessagePayload): Promise<unknown>;
  count(): Promise<number>;
  list(): Promise<QueuedMessage[]>;
  remove(id: string): Promise<void>;
}
