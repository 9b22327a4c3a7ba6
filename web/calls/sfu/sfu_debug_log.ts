import { isDesktopShell, sql } from '../../app/bridge';

/**
 * A local trail of the relay signalling in the shell's database, for
 * developers; nothing reads it. Writes are not awaited and never fail a call.
 */

const DB = 'sqlite:zentrova-one.db';
const CREATE = 'CREATE TABLE IF NOT EXISTS sfu_debug (id INTEGER PRIMARY KEY AUTOINCREMENT, ts TEXT, event TEXT, detail TEXT)';
const INSERT = 'INSERT INTO sfu_debug (ts, event, detail) VALUES (?, ?, ?)';

let counter = 0;

export function sfuDebugRow(count: number, event: string, detail: unknown, at = new Date()): [string, string, string | null] {
  const json = detail === undefined ? null : JSON.stringify(detail);
  return [at.toISOString(), `${String(count).padStart(4, '0')} ${event}`, json === null || json === undefined ? null : json.slice(0, 4000)];
}

export function sfuDebug(event: string, detail?: unknown): void {
  counter += 1;
  if (!isDesktopShell()) return;
  const row = sfuDebugRow(counter, event, detail);
  void (async () => {
    await sql.execute(DB, CREATE);
    await sql.execute(DB, INSERT, row);
  })().catch(() => undefined);
}
