/** Terminal sessions, their runs and the command history of the input line. */
import type { CodeExecution, CodeExecutionKind } from '../types';

export interface CodeTerminalSession {
  id: string;
  title: string;
}

export const KIND_LABELS: Readonly<Record<CodeExecutionKind, string>> = { terminal: 'Run', test: 'Test', lint: 'Lint', build: 'Build' };
export const DEFAULT_COMMANDS: Readonly<Partial<Record<CodeExecutionKind, string>>> = { test: 'npm test', lint: 'npm run lint', build: 'npm run build' };

export const isActiveExecution = (e: Pick<CodeExecution, 'status'>) => e.status === 'queued' || e.status === 'running';

export const newSession = (sessions: readonly CodeTerminalSession[]): CodeTerminalSession => ({ id: crypto.randomUUID(), title: `Terminal ${sessions.length + 1}` });

/** The runs of a session, oldest first. */
export const runsOfSession = (executions: readonly CodeExecution[], sessionId: string) =>
  executions.filter((e) => e.sessionId === sessionId).sort((a, b) => a.createdAt.localeCompare(b.createdAt));

/** The newest active run of a session, if any: typed lines go to its standard input. */
export function currentRun(executions: readonly CodeExecution[], sessionId: string): CodeExecution | undefined {
  return runsOfSession(executions, sessionId).filter(isActiveExecution).at(-1);
}

/** Where the history is browsed: null when not browsing, else an index into the entries (oldest first). */
export interface HistoryState {
  entries: string[];
  at: number | null;
}

/** Up: the newest entry when not browsing, else one older (never past the oldest). */
export function historyUp(h: HistoryState): { state: HistoryState; text: string | null } {
  if (h.entries.length === 0) return { state: h, text: null };
  const at = h.at === null ? h.entries.length - 1 : Math.max(0, h.at - 1);
  return { state: { ...h, at }, text: h.entries[at]! };
}

/** Down: one newer; past the newest, browsing stops and the input empties. */
export function historyDown(h: HistoryState): { state: HistoryState; text: string | null } {
  if (h.at === null) return { state: h, text: null };
  if (h.at >= h.entries.length - 1) return { state: { ...h, at: null }, text: '' };
  return { state: { ...h, at: h.at + 1 }, text: h.entries[h.at + 1]! };
}

/** The run the debug console shows: the chosen one, else the newest active, else the newest. */
export function debugRun(executions: readonly CodeExecution[], chosenId: string | null): CodeExecution | undefined {
  const newestFirst = [...executions].sort((a, b) => b.createdAt.localeCompare(a.createdAt));
  return newestFirst.find((e) => e.id === chosenId) ?? newestFirst.find(isActiveExecution) ?? newestFirst[0];
}
