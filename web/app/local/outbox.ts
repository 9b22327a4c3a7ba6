import { activeOrganisationKey } from '../auth';
import { isApiError, humanizeError } from '../api';
import { clock } from '../platform';
import type { OutboxAccess } from '../realtime';
import { belongsTo, currentMemberId } from './member_identity';
import { listItems, refusedType, removeItem, setItemState, storeItem, type OutboxItem, type OutboxRefusal } from './outbox_store';

/**
 * Work written while the connection is down, sent in order once it is back:
 * one outbox per kind, for the active organisation and the signed-in member.
 * The feature supplies the payload and how one item is sent. An item the
 * server refuses for good (the target is gone, the member was removed, the
 * content is invalid) is set aside as refused: it no longer blocks the ones
 * after it, and the feature tells the member, who can retry or discard it.
 */

/** Statuses that no retry will change. */
const REFUSED_FOR_GOOD = new Set([403, 404, 410, 422]);
export const OUTBOX_REFUSED_FALLBACK = 'The server refused it.';

export type OutboxSender<T> = (payload: T, organisationId: string) => Promise<unknown>;

export interface OutboxOptions<T> {
  /** Called once per flush with the items refused during it. */
  onRefused?(items: OutboxItem<T>[]): void;
  /** Cached lists that show queued items, refreshed after a flush on connect. */
  staleAfterFlush?: OutboxAccess['staleAfterFlush'];
}

export interface Outbox<T> {
  readonly kind: string;
  /** Queues a payload for the active organisation (or "none") and the signed-in member; answers the stored item. */
  enqueue(payload: T): Promise<OutboxItem<T>>;
  /** Items of the active organisation and member waiting to be sent, oldest first. */
  list(): Promise<OutboxItem<T>[]>;
  count(): Promise<number>;
  /** Items of the active organisation and member that the server refused for good, oldest first. */
  listRefused(): Promise<OutboxItem<T>[]>;
  /** Puts a refused item back in the queue, keeping its place. */
  retry(item: OutboxItem<T>): Promise<void>;
  discard(id: string): Promise<void>;
  /**
   * Sends the queued items in order; answers how many were sent. Stops at the
   * first failure that a later try may overcome. A flush asked for while one
   * runs joins it, so nothing is sent twice.
   */
  flush(): Promise<number>;
  /** What the realtime connection calls on every connect (`registerOutbox(outbox.access)`). */
  readonly access: OutboxAccess;
}

function refusalOf(error: unknown): OutboxRefusal | null {
  if (!isApiError(error) || !REFUSED_FOR_GOOD.has(error.status)) return null;
  return { status: error.status, message: humanizeError(error, OUTBOX_REFUSED_FALLBACK) };
}

export function outbox<T extends object>(kind: string, sender: OutboxSender<T>, options: OutboxOptions<T> = {}): Outbox<T> {
  const refused = refusedType(kind);

  async function mine(type: string): Promise<OutboxItem<T>[]> {
    const member = await currentMemberId();
    const items = (await listItems(activeOrganisationKey(), type)) as OutboxItem<T>[];
    return items.filter((item) => belongsTo(item.memberId, member));
  }

  async function flushOnce(): Promise<number> {
    const organisationId = activeOrganisationKey();
    const member = await currentMemberId();
    const setAside: OutboxItem<T>[] = [];
    let sent = 0;
    try {
      for (const item of await mine(kind)) {
        // a switch of organisation or member mid-flush leaves the rest for their next connect
        if (activeOrganisationKey() !== organisationId || (await currentMemberId()) !== member) break;
        try {
          await sender(item.payload, item.organisationId);
        } catch (error) {
          const refusal = refusalOf(error);
          if (!refusal) break;
          await setItemState(item, refused, refusal);
          setAside.push({ ...item, type: refused, refusal });
          continue;
        }
        await removeItem(item.id);
        sent += 1;
      }
    } finally {
      if (setAside.length) options.onRefused?.(setAside);
    }
    return sent;
  }

  let running: Promise<number> | null = null;
  const box: Outbox<T> = {
    kind,
    async enqueue(payload) {
      const memberId = await currentMemberId();
      const item: OutboxItem<T> = {
        id: crypto.randomUUID(),
        type: kind,
        payload,
        organisationId: activeOrganisationKey(),
        createdAt: new Date(clock().now()).toISOString(),
      };
      if (memberId) item.memberId = memberId;
      await storeItem(item);
      return item;
    },
    list: () => mine(kind),
    count: async () => (await mine(kind)).length,
    listRefused: () => mine(refused),
    retry: (item) => setItemState(item, kind),
    discard: (id) => removeItem(id),
    flush() {
      running ??= flushOnce().finally(() => {
        running = null;
      });
      return running;
    },
    access: { count: () => box.count(), flush: () => box.flush(), staleAfterFlush: options.staleAfterFlush },
  };
  return box;
}
