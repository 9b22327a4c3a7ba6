import { sql, type SqlValue } from '../bridge/plugins';
import { isDesktopShell } from '../bridge/shell';

/** The shell's local SQLite database; its tables come from the shell's migrations. */
export const LOCAL_DATABASE_URL = 'sqlite:zentrova-one.db';

export interface LocalDatabase {
  execute(query: string, values?: readonly SqlValue[]): Promise<[number, number]>;
  select<Row>(query: string, values?: readonly SqlValue[]): Promise<Row[]>;
}

let loading: Promise<void> | null = null;

const database: LocalDatabase = {
  execute: (query, values = []) => sql.execute(LOCAL_DATABASE_URL, query, values),
  select: <Row>(query: string, values: readonly SqlValue[] = []) => sql.select<Row>(LOCAL_DATABASE_URL, query, values),
};

/**
 * The database, loaded once and reused; null outside the shell. A load that
 * fails rejects (callers fall back to web storage) and is tried again next time.
 */
export async function localDatabase(): Promise<LocalDatabase | null> {
  if (!isDesktopShell()) return null;
  loading ??= sql.load(LOCAL_DATABASE_URL).then(
    () => undefined,
    (error: unknown) => {
      loading = null;
      throw error;
    },
  );
  await loading;
  return database;
}

/** Forgets the loaded handle (tests). */
export function resetLocalDatabase(): void {
  loading = null;
}

/** Runs `withDatabase` on the database; outside the shell, or when it fails, runs `fallback`. */
export async function withLocalDatabase<T>(withDatabase: (db: LocalDatabase) => Promise<T>, fallback: () => T): Promise<T> {
  try {
    const db = await localDatabase();
    if (db) return await withDatabase(db);
  } catch {
    // the database is unavailable: web storage serves this launch
  }
  return fallback();
}
