/**
 * The offline outbox as messaging uses it: a send that cannot reach the server
 * is queued here. The app's one outbox (web/app/local, kept in the local
 * database inside the shell) stores it and the realtime connection delivers it
 * on connect; messaging never sends queued items itself.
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

export interface MessageOutbox {
  enqueue(payload: QueuedMessagePayload): Promise<unknown>;
  /** Items queued for the active organisation. */
  count(): Promise<number>;
  /** Delivers what is queued (the app's outbox); without it only the connection's next connect delivers. */
  flush?(): Promise<unknown>;
}
