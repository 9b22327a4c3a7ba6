import { describe, expect, it } from 'vitest';
import type { CodeExecution } from '../types';
import { currentRun, debugRun, historyDown, historyUp, runsOfSession, type HistoryState } from './terminal_sessions';

const run = (id: string, sessionId: string, createdAt: string, status: CodeExecution['status']): CodeExecution => ({
  id, sessionId, createdAt, status, kind: 'terminal', command: id, exitCode: null, startedBy: 'u',
});
const RUNS = [run('c', 's1', '03', 'running'), run('a', 's1', '01', 'succeeded'), run('b', 's1', '02', 'queued'), run('x', 's2', '04', 'failed')];

describe('terminal sessions', () => {
  it('orders a session’s runs oldest first and takes the newest active one as current', () => {
    expect(runsOfSession(RUNS, 's1').map((r) => r.id)).toEqual(['a', 'b', 'c']);
    expect(currentRun(RUNS, 's1')?.id).toBe('c');
    expect(currentRun(RUNS, 's2')).toBeUndefined();
  });

  it('shows the chosen run in the debug console, else the newest active, else the newest', () => {
    expect(debugRun(RUNS, 'a')?.id).toBe('a');
    expect(debugRun(RUNS, null)?.id).toBe('c');
    expect(debugRun([RUNS[1]!, RUNS[3]!], 'gone')?.id).toBe('x');
  });

  it('browses the history up to the oldest and down past the newest', () => {
    let h: HistoryState = { entries: ['ls', 'pwd', 'node --version'], at: null };
    const seen: Array<string | null> = [];
    for (const move of [historyUp, historyUp, historyUp, historyUp, historyDown, historyDown, historyDown, historyDown]) {
      const r = move(h);
      h = r.state;
      seen.push(r.text);
    }
    expect(seen).toEqual(['node --version', 'pwd', 'ls', 'ls', 'pwd', 'node --version', '', null]);
    expect(h.at).toBeNull();
  });
});
