import { readStoredValue, writeStoredValue } from '../platform';
import { withLocalDatabase } from './local_database';

/**
 * Where outbox items of every kind live: the `offline_queue` table of the local database,
 * and a web-storage array when the database is unavailable (outside the shell,
 * or a failed call). Reads merge both, so an item written to web storage while
 * the database failed is still sent once it works again.
 */

/** Why the server refused an item for good. */
export interface OutboxRefusal {
  status: number;
  message: string;
}

/**
 * The kind waits to be sent ("message"); "refused-" plus the kind was refused
 * for good and waits for the member.
 */
export type OutboxItemType = string;
export const refusedType = (kind: string) => `refused-${kind}`;

export interface OutboxItem<T = unknown> {
  id: string;
  type: OutboxItemType;
  payload: T;
  organisationId: string;
  /**
   * The member who queued it: beside the payload's fields in the stored JSON
   * (`memberId`), and a field of its own in web storage. Absent on items
   * written before items named their member.
   */
  memberId?: string;
  createdAt: string;
  refusal?: OutboxRefusal;
}

export const OUTBOX_STORAGE_KEY = 'zentrova-one:offlineQueue';

interface Row {
  id: string;
  type: OutboxItemType;
  payload: string;
  organisation_id: string;
  created_at: string;
}

const INSERT =
  'INSERT INTO offline_queue (id, type, payload, organisation_id, retry_count, created_at) VALUES (?, ?, ?, ?, 0, ?)';
// rowid follows insertion, so items written in the same millisecond keep their order
const LIST =
  'SELECT id, type, payload, organisation_id, created_at FROM offline_queue WHERE organisation_id = ? AND type = ? ORDER BY created_at, rowid';
const REMOVE = 'DELETE FROM offline_queue WHERE id = ?';
const SET_STATE = 'UPDATE offline_queue SET type = ?, payload = ? WHERE id = ?';

/** The stored JSON: the payload, with the member and the refusal of a refused item beside its fields. */
function payloadText(item: Pick<OutboxItem, 'payload' | 'refusal' | 'memberId'>): string {
  const extra: Record<string, unknown> = {};
  if (item.memberId) extra.memberId = item.memberId;
  if (item.refusal) extra.refusal = item.refusal;
  return JSON.stringify({ ...(item.payload as object), ...extra });
}

function fromRow(row: Row): OutboxItem | null {
  try {
    const { refusal, memberId, ...payload } = JSON.parse(row.payload) as { refusal?: OutboxRefusal; memberId?: unknown };
    const item: OutboxItem = { id: row.id, type: row.type, payload, organisationId: row.organisation_id, createdAt: row.created_at };
    if (typeof memberId === 'string' && memberId) item.memberId = memberId;
    if (refusal) item.refusal = refusal;
    return item;
  } catch {
    return null;
  }
}

function readArray(): OutboxItem[] {
  try {
    const parsed: unknown = JSON.parse(readStoredValue(OUTBOX_STORAGE_KEY) ?? '[]');
    return Array.isArray(parsed) ? (parsed as OutboxItem[]) : [];
  } catch {
    return [];
  }
}

function writeArray(items: OutboxItem[]): void {
  writeStoredValue(OUTBOX_STORAGE_KEY, items.length ? JSON.stringify(items) : null);
}

function updateArray(change: (items: OutboxItem[]) => OutboxItem[]): void {
  const before = readArray();
  const after = change(before);
  if (after !== before) writeArray(after);
}

export async function storeItem(item: OutboxItem): Promise<void> {
  await withLocalDatabase(
    async (db) => void (await db.execute(INSERT, [item.id, item.type, payloadText(item), item.organisationId, item.createdAt])),
    () => updateArray((items) => [...items, item]),
  );
}

/** Items of one organisation and type, oldest first (ties in the order they were written). */
export async function listItems(organisationId: string, type: OutboxItemType): Promise<OutboxItem[]> {
  const fromArray = readArray().filter((item) => item.organisationId === organisationId && (item.type ?? 'message') === type);
  const fromDatabase = await withLocalDatabase(
    async (db) => (await db.select<Row>(LIST, [organisationId, type])).map(fromRow).filter((item) => item !== null),
    () => [] as OutboxItem[],
  );
  const merged = [...fromDatabase, ...fromArray];
  // a stable sort: equal times keep the database's order, then the array's
  return merged.sort((a, b) => (a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0));
}

export async function removeItem(id: string): Promise<void> {
  updateArray((items) => (items.some((item) => item.id === id) ? items.filter((item) => item.id !== id) : items));
  await withLocalDatabase(async (db) => void (await db.execute(REMOVE, [id])), () => undefined);
}

/** Moves an item between waiting and refused, keeping its place and its time. */
export async function setItemState(item: OutboxItem, type: OutboxItemType, refusal?: OutboxRefusal): Promise<void> {
  const next: OutboxItem = { ...item, type };
  if (refusal) next.refusal = refusal;
  else delete next.refusal;
  let inArray = false;
  updateArray((items) => {
    inArray = items.some((stored) => stored.id === item.id);
    return inArray ? items.map((stored) => (stored.id === item.id ? next : stored)) : items;
  });
  if (inArray) return;
  await withLocalDatabase(async (db) => void (await db.execute(SET_STATE, [type, payloadText(next), item.id])), () => undefined);
}
