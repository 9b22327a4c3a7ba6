import { activeOrganisationKey, subscribeActiveOrganisation } from '../auth';
import { isDesktopShell, readStoredValue, writeStoredValue } from '../platform';
import { withLocalDatabase } from './local_database';
import { belongsTo, memberSource } from './member_identity';
import { ScopedRecords, type RecordsBackend, type ScopeSource } from './scoped_records';

/**
 * Small personal lists that last (drafts, saved items), per organisation and
 * member, behind a synchronous face: `records(kind)` answers the entries of
 * the active organisation and signed-in member from memory and writes every
 * change through in the background. A feature supplies only the kind: its row
 * type and how an entry reads and writes.
 *
 * Inside the shell each entry is a row of the local database's `drafts`
 * table, told apart by `type`. Its id is "<type>:<organisation>/<member>:<entry
 * id>"; rows written before entries named their member have the id
 * "<type>:<organisation>:<entry id>" and are read by any member. Outside the
 * shell, and whenever the database fails, an organisation's whole list is one
 * web-storage value, each entry carrying its member (`StoredEntry.memberId`).
 */

export interface StoredEntry<T> {
  key: string;
  value: T;
  /** The member the entry belongs to; null for entries written before entries named one. */
  memberId: string | null;
}

export interface LastingKind<T> {
  /** The `type` column of the kind's rows. */
  type: string;
  /** The web-storage key of an organisation's list. */
  webKey(org: string): string;
  /** The entries of a stored web-storage value; unreadable values read as none. */
  parseWeb(text: string): StoredEntry<T>[];
  serialiseWeb(entries: readonly StoredEntry<T>[]): string;
  toRow(value: T): { content: string; createdAt: string; updatedAt: string };
  fromRow(content: string, updatedAt: string): T | null;
}

export type LastingRecords<T> = ScopedRecords<T>;

/** The scope of the lists in memory: organisation and member, in one text. */
const SEPARATOR = '\u0000';
const scopeOf = (org: string, member: string | null) => `${org}${SEPARATOR}${member ?? ''}`;
function splitScope(scope: string): { org: string; member: string | null } {
  const at = scope.indexOf(SEPARATOR);
  if (at === -1) return { org: scope, member: null };
  return { org: scope.slice(0, at), member: scope.slice(at + 1) || null };
}

export const activeScope: ScopeSource = {
  current: () => scopeOf(activeOrganisationKey(), memberSource.current()),
  subscribe(listener) {
    const offs = [subscribeActiveOrganisation(listener), memberSource.subscribe(listener)];
    return () => offs.forEach((off) => off());
  },
};

const SELECT = 'SELECT id, content, updated_at FROM drafts WHERE organisation_id = ? AND type = ? ORDER BY created_at, rowid';
const UPSERT =
  'INSERT INTO drafts (id, organisation_id, workspace_id, type, content, created_at, updated_at) VALUES (?, ?, NULL, ?, ?, ?, ?) ' +
  'ON CONFLICT(id) DO UPDATE SET content = excluded.content, updated_at = excluded.updated_at';
const DELETE = 'DELETE FROM drafts WHERE id = ? AND organisation_id = ?';

export const rowId = (type: string, org: string, member: string | null, id: string) =>
  member ? `${type}:${org}/${member}:${id}` : `${type}:${org}:${id}`;

export function lastingBackend<T>(kind: LastingKind<T>): RecordsBackend<T> {
  const storedWeb = (org: string): StoredEntry<T>[] => {
    const text = readStoredValue(kind.webKey(org));
    return text === null ? [] : kind.parseWeb(text);
  };
  const fromWeb = (scope: string): Array<[string, T]> => {
    const { org, member } = splitScope(scope);
    return storedWeb(org)
      .filter((entry) => belongsTo(entry.memberId, member))
      .map((entry) => [entry.key, entry.value]);
  };
  /** Writes the member's whole list, keeping the entries of the other members. */
  const toWeb = (scope: string, all: ReadonlyMap<string, T>) => {
    const { org, member } = splitScope(scope);
    const others = storedWeb(org).filter((entry) => !belongsTo(entry.memberId, member));
    const own = [...all].map(([key, value]) => ({ key, value, memberId: member }));
    const entries = [...others, ...own];
    writeStoredValue(kind.webKey(org), entries.length ? kind.serialiseWeb(entries) : null);
  };

  return {
    loadNow: (scope) => (isDesktopShell() ? null : fromWeb(scope)),
    load: (scope) =>
      withLocalDatabase(async (db) => {
        const { org, member } = splitScope(scope);
        const own = rowId(kind.type, org, member, '');
        const older = rowId(kind.type, org, null, '');
        const rows = await db.select<{ id: string; content: string; updated_at: string }>(SELECT, [org, kind.type]);
        const entries = new Map<string, T>();
        for (const row of rows) {
          const prefix = row.id.startsWith(own) ? own : row.id.startsWith(older) ? older : null;
          const value = prefix ? kind.fromRow(row.content, row.updated_at) : null;
          if (value !== null) entries.set(row.id.slice(prefix!.length), value);
        }
        return [...entries];
      }, () => fromWeb(scope)),
    saveNow: (scope, all) => {
      if (isDesktopShell()) return false;
      toWeb(scope, all);
      return true;
    },
    save: (scope, id, value, all) =>
      withLocalDatabase(
        async (db) => {
          const { org, member } = splitScope(scope);
          // an older row of the same entry gives way to the member's own
          if (member) await db.execute(DELETE, [rowId(kind.type, org, null, id), org]);
          if (value === null) {
            await db.execute(DELETE, [rowId(kind.type, org, member, id), org]);
            return;
          }
          const row = kind.toRow(value);
          await db.execute(UPSERT, [rowId(kind.type, org, member, id), org, kind.type, row.content, row.createdAt, row.updatedAt]);
        },
        () => toWeb(scope, all()),
      ),
  };
}

/** The lasting list of one kind for the active organisation and member. */
export function records<T>(kind: LastingKind<T>, backend: RecordsBackend<T> = lastingBackend(kind), scope: ScopeSource = activeScope): LastingRecords<T> {
  return new ScopedRecords(backend, scope);
}
