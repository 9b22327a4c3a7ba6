import type { QueryClient } from '@tanstack/react-query';
import { isApiError } from '../../app/api';
import type { ConnectionState } from '../../app/navigation';
import { messageKeys, threadKeys } from '../keys';
import type { Message, ReplyToMetadata, SendMessageInput } from '../types';
import { appendPendingMessage, localIdOf } from './message_cache';
import type { MessageOutbox, QueuedMessagePayload } from './outbox_port';

export const SEND_FAILED_LOG = 'Failed to send message';
export const SEND_FAILED_MESSAGE = "Couldn't send your message. Please try again.";

export interface SendOrQueueInput {
  channelId: string;
  content: string;
  attachmentIds?: string[];
  parentMessageId?: string | null;
  replyToMessageId?: string | null;
  replyTo?: ReplyToMetadata;
  senderId?: string;
}

export type SendOutcome =
  | { status: 'sent'; message: Message }
  | { status: 'queued'; message: Message }
  | { status: 'failed'; error: unknown };

export interface SendOrQueueDeps {
  client: QueryClient;
  /** Without an outbox a send that cannot reach the server fails like a refused one. */
  outbox?: MessageOutbox;
  isBrowserOnline(): boolean;
  connection(): ConnectionState;
  setConnection(state: ConnectionState): void;
  setPendingCount(count: number): void;
  send(input: SendMessageInput): Promise<Message>;
  /** Applies a stored send to the cache. */
  onSent(input: SendMessageInput, message: Message): void;
  /** Shows the failure; the default is the app's error toast. */
  notifyFailure(error: unknown, fallback: string): void;
  /** A refused send hands the member's text back, so the composer can restore it. */
  onSendFailed?(text: string, input: SendOrQueueInput, error: unknown): void;
  /** After a message is queued (the app then retries delivery while the socket stays up). */
  onQueued?(): void;
  newId?(): string;
}

/** The local copy of a queued message, shown faded with "Sending when online…" until the server's copy arrives. */
export function pendingMessage(input: SendOrQueueInput, id: string, now = new Date()): Message {
  const at = now.toISOString();
  return {
    id: localIdOf(id),
    channelId: input.channelId,
    senderId: input.senderId ?? 'me',
    parentMessageId: input.parentMessageId ?? null,
    content: input.content,
    metadata: input.replyTo ? { replyTo: input.replyTo } : null,
    attachments: [],
    reactions: [],
    createdAt: at,
    updatedAt: at,
    pending: true,
  };
}

/**
 * Sends a message now when the browser and the connection are up; queues it in
 * the outbox when they are not, or when the send never reached an answer
 * (status 0). Each message carries one client id for all its attempts, so a
 * send that timed out after the server stored it is not stored again when the
 * outbox retries it. A refused send (any other status) is reported and its text
 * handed back through `onSendFailed`; it is not queued.
 */
export async function sendOrQueue(input: SendOrQueueInput, deps: SendOrQueueDeps): Promise<SendOutcome> {
  const clientMessageId = (deps.newId ?? (() => crypto.randomUUID()))();
  const request: SendMessageInput = {
    channelId: input.channelId,
    content: input.content,
    attachmentIds: input.attachmentIds ?? [],
    parentMessageId: input.parentMessageId ?? null,
    replyToMessageId: input.replyToMessageId ?? null,
    clientMessageId,
  };

  if (deps.isBrowserOnline() && deps.connection() === 'connected') {
    try {
      const message = await deps.send(request);
      deps.onSent(request, message);
      return { status: 'sent', message };
    } catch (error) {
      if (!isApiError(error) || error.status !== 0 || !deps.outbox) return refuse(input, error, deps);
    }
  }
  if (!deps.outbox) return refuse(input, new Error(SEND_FAILED_MESSAGE), deps);

  const payload: QueuedMessagePayload = {
    channelId: request.channelId,
    content: request.content,
    attachmentIds: request.attachmentIds ?? [],
    parentMessageId: request.parentMessageId ?? null,
    replyToMessageId: request.replyToMessageId ?? null,
    clientMessageId,
  };
  try {
    await deps.outbox.enqueue(payload);
  } catch (error) {
    return refuse(input, error, deps);
  }
  const local = pendingMessage(input, clientMessageId);
  const key = input.parentMessageId ? threadKeys.thread(input.parentMessageId) : messageKeys.channel(input.channelId);
  appendPendingMessage(deps.client, key, local);
  deps.setPendingCount(await deps.outbox.count().catch(() => 0));
  deps.setConnection('offline');
  deps.onQueued?.();
  return { status: 'queued', message: local };
}

function refuse(input: SendOrQueueInput, error: unknown, deps: SendOrQueueDeps): SendOutcome {
  console.error(SEND_FAILED_LOG, error);
  deps.notifyFailure(error, SEND_FAILED_MESSAGE);
  deps.onSendFailed?.(input.content, input, error);
  return { status: 'failed', error };
}
