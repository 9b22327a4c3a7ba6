import { withLocalDatabase } from '../../app/local';
import { isDesktopShell } from '../../app/platform';
import { readStoredValue, writeStoredValue } from '../../app/platform';
import type { RecordsBackend } from './organisation_records';

/**
 * Where personal lists last. The page's origin changes at every launch of the
 * shell, so web storage is gone after a restart: inside the shell each entry is
 * a row of the local database's `drafts` table, told apart by its `type`
 * ("draft" for composer drafts, "saved" for saved messages) and keyed
 * "<type>:<organisation>:<entry id>". Outside the shell, and whenever the
 * database fails, the organisation's whole list is one web-storage value.
 */

export interface LastingKind<T> {
  /** The `type` column of the kind's rows. */
  type: string;
  /** The web-storage key of an organisation's list. */
  webKey(org: string): string;
  /** The entries of a stored web-storage value; unreadable values read as none. */
  parseWeb(text: string): Array<[string, T]>;
  serialiseWeb(all: ReadonlyMap<string, T>): string;
  toRow(value: T): { content: string; createdAt: string; updatedAt: string };
  fromRow(content: string, updatedAt: string): T | null;
}

const SELECT = 'SELECT id, content, updated_at FROM drafts WHERE organisation_id = ? AND type = ? ORDER BY created_at, rowid';
const UPSERT =
  'INSERT INTO drafts (id, organisation_id, workspace_id, type, content, created_at, updated_at) VALUES (?, ?, NULL, ?, ?, ?, ?) ' +
  'ON CONFLICT(id) DO UPDATE SET content = excluded.content, updated_at = excluded.updated_at';
const DELETE = 'DELETE FROM drafts WHERE id = ? AND organisation_id = ?';

export const rowId = (type: string, org: string, id: string) => `${type}:${org}:${id}`;

export function lastingBackend<T>(kind: LastingKind<T>): RecordsBackend<T> {
  const fromWeb = (org: string): Array<[string, T]> => {
    const text = readStoredValue(kind.webKey(org));
    return text === null ? [] : kind.parseWeb(text);
  };
  const toWeb = (org: string, all: ReadonlyMap<string, T>) => writeStoredValue(kind.webKey(org), all.size ? kind.serialiseWeb(all) : null);

  return {
    loadNow: (org) => (isDesktopShell() ? null : fromWeb(org)),
    load: (org) =>
      withLocalDatabase(async (db) => {
        const prefix = rowId(kind.type, org, '');
        const rows = await db.select<{ id: string; content: string; updated_at: string }>(SELECT, [org, kind.type]);
        const entries: Array<[string, T]> = [];
        for (const row of rows) {
          const value = row.id.startsWith(prefix) ? kind.fromRow(row.content, row.updated_at) : null;
          if (value !== null) entries.push([row.id.slice(prefix.length), value]);
        }
        return entries;
      }, () => fromWeb(org)),
    saveNow: (org, all) => {
      if (isDesktopShell()) return false;
      toWeb(org, all);
      return true;
    },
    save: (org, id, value, all) =>
      withLocalDatabase(
        async (db) => {
          if (value === null) {
            await db.execute(DELETE, [rowId(kind.type, org, id), org]);
            return;
          }
          const row = kind.toRow(value);
          await db.execute(UPSERT, [rowId(kind.type, org, id), org, kind.type, row.content, row.createdAt, row.updatedAt]);
        },
        () => toWeb(org, all()),
      ),
  };
}
