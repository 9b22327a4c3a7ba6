import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import initSqlJs, { type Database, type SqlValue } from 'sql.js';

/**
 * A test double of the shell's SQL plug-in over a real SQLite (sql.js): the
 * same commands and answers ("plugin:sql|load" applies the shell's three
 * migrations once, "execute" answers [rows affected, last insert id],
 * "select" answers rows as objects), so statements are checked by SQLite
 * itself, constraints and all.
 */

/** The local database's migrations, as the shell registers them. */
export const SHELL_MIGRATIONS = [
  'CREATE TABLE IF NOT EXISTS offline_queue (id TEXT PRIMARY KEY, type TEXT NOT NULL, payload TEXT NOT NULL, ' +
    'organisation_id TEXT NOT NULL, retry_count INTEGER DEFAULT 0, created_at TEXT NOT NULL)',
  'CREATE TABLE IF NOT EXISTS drafts (id TEXT PRIMARY KEY, organisation_id TEXT NOT NULL, workspace_id TEXT, ' +
    'type TEXT NOT NULL, content TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)',
  'CREATE TABLE IF NOT EXISTS cache (key TEXT PRIMARY KEY, organisation_id TEXT NOT NULL, value TEXT NOT NULL, ' +
    'cached_at TEXT NOT NULL)',
];

let engine: Awaited<ReturnType<typeof initSqlJs>> | null = null;

async function sqlite() {
  if (!engine) {
    const wasm = readFileSync(createRequire(import.meta.url).resolve('sql.js/dist/sql-wasm.wasm'));
    engine = await initSqlJs({ wasmBinary: wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength) as ArrayBuffer });
  }
  return engine;
}

export interface SqlPluginDouble {
  /** Answers a "plugin:sql|..." command, or undefined for any other command. */
  handle(command: string, args: unknown): unknown;
  /** Runs a query directly (for checks). */
  rows(query: string, values?: SqlValue[]): Array<Record<string, unknown>>;
  /** While true, every statement fails as a broken database would. */
  failing: boolean;
  /** Statements run through the plug-in, in order. */
  statements: string[];
}

export async function createSqlPluginDouble(url = 'sqlite:zentrova-one.db'): Promise<SqlPluginDouble> {
  const SQL = await sqlite();
  const db: Database = new SQL.Database();
  let loaded = false;
  const rows = (query: string, values: SqlValue[] = []) => {
    const statement = db.prepare(query, values);
    const out: Array<Record<string, unknown>> = [];
    while (statement.step()) out.push(statement.getAsObject());
    statement.free();
    return out;
  };
  const double: SqlPluginDouble = {
    failing: false,
    statements: [],
    rows,
    handle(command, args) {
      if (!command.startsWith('plugin:sql|')) return undefined;
      const { db: name, query, values } = (args ?? {}) as { db?: string; query?: string; values?: SqlValue[] };
      if (double.failing) throw 'database is locked';
      if (command === 'plugin:sql|close') return true;
      if (name !== url) throw `database ${String(name)} not loaded`;
      if (command === 'plugin:sql|load') {
        if (!loaded) for (const migration of SHELL_MIGRATIONS) db.run(migration);
        loaded = true;
        return url;
      }
      if (!loaded) throw `database ${url} not loaded`;
      double.statements.push(query!);
      if (command === 'plugin:sql|select') return rows(query!, values);
      db.run(query!, values ?? []);
      const lastId = Number(db.exec('SELECT last_insert_rowid()')[0]?.values[0]?.[0] ?? 0);
      return [db.getRowsModified(), lastId];
    },
  };
  return double;
}
