import { clock, readStoredValue, writeStoredValue } from '../platform';
import { withLocalDatabase } from './local_database';

/**
 * A key-value cache per organisation in the local database's `cache` table.
 * The table's key is unique across organisations, so the stored key carries
 * the organisation ("zentrova-one:<organisation>:<name>"): a value put for one
 * organisation never overwrites, nor is read as, another's.
 */

export function cacheKey(name: string, organisationId: string): string {
  return `zentrova-one:${encodeURIComponent(organisationId)}:${name}`;
}

const webKey = (name: string, organisationId: string) => `zentrova-one:cache:${encodeURIComponent(organisationId)}:${name}`;

/** A stored text as JSON, or the raw text when it is not JSON. */
function parsed(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

const PUT =
  'INSERT INTO cache (key, organisation_id, value, cached_at) VALUES (?, ?, ?, ?) ' +
  'ON CONFLICT(key) DO UPDATE SET value = excluded.value, cached_at = excluded.cached_at';
const GET = 'SELECT value FROM cache WHERE key = ? AND organisation_id = ?';
const DELETE = 'DELETE FROM cache WHERE key = ? AND organisation_id = ?';

export const LocalCache = {
  async put(name: string, organisationId: string, value: unknown): Promise<void> {
    const text = JSON.stringify(value ?? null);
    const cachedAt = new Date(clock().now()).toISOString();
    await withLocalDatabase(
      async (db) => void (await db.execute(PUT, [cacheKey(name, organisationId), organisationId, text, cachedAt])),
      () => writeStoredValue(webKey(name, organisationId), JSON.stringify({ value: text, cachedAt })),
    );
  },

  async get<T = unknown>(name: string, organisationId: string): Promise<T | null> {
    const fromWebStorage = (): T | null => {
      const stored = readStoredValue(webKey(name, organisationId));
      if (stored === null) return null;
      try {
        return parsed((JSON.parse(stored) as { value: string }).value) as T;
      } catch {
        return null;
      }
    };
    return withLocalDatabase(async (db) => {
      const rows = await db.select<{ value: string }>(GET, [cacheKey(name, organisationId), organisationId]);
      return rows[0] ? (parsed(rows[0].value) as T) : fromWebStorage();
    }, fromWebStorage);
  },

  async delete(name: string, organisationId: string): Promise<void> {
    writeStoredValue(webKey(name, organisationId), null);
    await withLocalDatabase(
      async (db) => void (await db.execute(DELETE, [cacheKey(name, organisationId), organisationId])),
      () => undefined,
    );
  },
};
