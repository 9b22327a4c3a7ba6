import { toast } from '@zentrova-one/ui';
import { activeOrganisationKey } from '../auth/active_organisation';
import { apiRequest } from '../api/api_request';
import { isApiError } from '../api/api_error';
import { humanizeError } from '../api/humanize_error';
import { clock } from '../platform/clock';
import {
  listItems,
  removeItem,
  setItemState,
  storeItem,
  type OutboxItem,
  type OutboxPayload,
  type OutboxRefusal,
} from './outbox_store';
import { OUTBOX_REFUSED_FALLBACK, outboxRefusedText } from './outbox_texts';

/**
 * Chat messages written while the connection is down, sent in order once it
 * is back. A message the server refuses for good (the channel is gone, the
 * member was removed, the content is invalid) is set aside as refused: it no
 * longer blocks the ones after it, and the member is told and can retry or
 * discard it.
 */

/** Statuses that no retry will change. */
const REFUSED_FOR_GOOD = new Set([403, 404, 410, 422]);

export type OutboxSender = (payload: OutboxPayload, organisationId: string) => Promise<unknown>;

/** The request body: the payload's fields, with absent ones left out. */
export function outboxRequestBody(payload: OutboxPayload): Record<string, unknown> {
  return Object.fromEntries(Object.entries(payload).filter(([, value]) => value !== undefined && value !== null));
}

/** `sendMessage`: POST /messages with the payload's fields for the item's organisation. */
const postMessage: OutboxSender = (payload, organisationId) =>
  apiRequest('/messages', { method: 'POST', body: outboxRequestBody(payload), org: organisationId === 'none' ? null : organisationId });

let send: OutboxSender = postMessage;
const toastRefused = (items: OutboxItem[]) =>
  void toast.error(outboxRefusedText(items.length, items[0]?.refusal?.message ?? OUTBOX_REFUSED_FALLBACK));
let reportRefused: (items: OutboxItem[]) => void = toastRefused;

/** Replaces how items are sent (the messaging data layer's `sendMessage`, or a fake); null restores POST /messages. */
export function setOutboxSender(next: OutboxSender | null): void {
  send = next ?? postMessage;
}

/** Replaces how refused items are reported (tests); null restores the error toast. */
export function setOutboxRefusalReporter(next: ((items: OutboxItem[]) => void) | null): void {
  reportRefused = next ?? toastRefused;
}

/**
 * Queues a message for the active organisation (or "none"); answers the stored
 * item. A payload without a client message id is given one, so every retry of
 * the message carries the same id.
 */
export async function enqueueOfflineMessage(payload: OutboxPayload): Promise<OutboxItem> {
  const item: OutboxItem = {
    id: crypto.randomUUID(),
    type: 'message',
    payload: { ...payload, clientMessageId: payload.clientMessageId || crypto.randomUUID() },
    organisationId: activeOrganisationKey(),
    createdAt: new Date(clock().now()).toISOString(),
  };
  await storeItem(item);
  return item;
}

/** Messages of the active organisation waiting to be sent, oldest first. */
export function listOfflineMessages(): Promise<OutboxItem[]> {
  return listItems(activeOrganisationKey(), 'message');
}

export async function countOfflineMessages(): Promise<number> {
  return (await listOfflineMessages()).length;
}

/** Messages of the active organisation that the server refused for good, oldest first. */
export function listRefusedMessages(): Promise<OutboxItem[]> {
  return listItems(activeOrganisationKey(), 'refused-message');
}

/** Puts a refused message back in the queue, keeping its place. */
export async function retryRefusedMessage(item: OutboxItem): Promise<void> {
  await setItemState(item, 'message');
}

export function discardRefusedMessage(id: string): Promise<void> {
  return removeItem(id);
}

function refusalOf(error: unknown): OutboxRefusal | null {
  if (!isApiError(error) || !REFUSED_FOR_GOOD.has(error.status)) return null;
  return { status: error.status, message: humanizeError(error, OUTBOX_REFUSED_FALLBACK) };
}

async function flushOnce(): Promise<number> {
  const organisationId = activeOrganisationKey();
  const refused: OutboxItem[] = [];
  let sent = 0;
  try {
    for (const item of await listItems(organisationId, 'message')) {
      // a switch of organisation mid-flush leaves the rest for that organisation's next connect
      if (activeOrganisationKey() !== organisationId) break;
      try {
        await send(item.payload, item.organisationId);
      } catch (error) {
        const refusal = refusalOf(error);
        if (!refusal) break;
        await setItemState(item, 'refused-message', refusal);
        refused.push({ ...item, type: 'refused-message', refusal });
        continue;
      }
      await removeItem(item.id);
      sent += 1;
    }
  } finally {
    if (refused.length) reportRefused(refused);
  }
  return sent;
}

let running: Promise<number> | null = null;

/**
 * Sends the active organisation's queued messages in order; answers how many
 * were sent. Stops at the first failure that a later try may overcome. A
 * flush asked for while one runs joins it, so nothing is sent twice.
 */
export function flushOutbox(): Promise<number> {
  running ??= flushOnce().finally(() => {
    running = null;
  });
  return running;
}

/**
 * What the realtime connection needs on every connect: it counts the queued
 * messages, shows "syncing", flushes, and refreshes the message lists. Given
 * to the connection at start-up (`registerOutbox(offlineOutboxAccess)`).
 */
export const offlineOutboxAccess = {
  count: countOfflineMessages,
  flush: flushOutbox,
};
