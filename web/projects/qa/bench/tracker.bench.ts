// What the tracker computes per change at size: 5,000 bugs filtered, split and sorted, counted; subtasks found among 200 bugs.
import { bench, describe } from 'vitest';
import { NO_FILTER, splitTables, subtasksOf, trackerCounts, type TrackerBug } from '../lib/tracker';
import { QA_PRIORITIES, QA_SEVERITIES, QA_STATUS_ORDER } from '../types';

const at = (n: number) => new Date(Date.UTC(2026, 0, 1) + n * 3_600_000).toISOString();
const bugs = (count: number): Array<TrackerBug & { parentBugId: string | null }> =>
  Array.from({ length: count }, (_, i) => ({
    id: `bug-${i}`, bugKey: `WR-${i}`, projectId: `p${i % 20}`, projectName: `Project ${i % 20}`, title: `Bug ${i} in the login form`, status: QA_STATUS_ORDER[i % 15]!,
    priority: QA_PRIORITIES[i % 4]!, severity: QA_SEVERITIES[i % 5]!, assigneeId: i % 3 ? `u${i % 7}` : null, createdAt: at(i), updatedAt: at(i * 2),
    resolvedAt: null, closedAt: null, parentBugId: i % 10 === 0 ? null : `bug-${i - (i % 10)}`,
  }));

const rows = bugs(5000);
const NOW = Date.parse('2026-09-01T00:00:00Z');

describe('tracker, 5,000 bugs', () => {
  bench('search "login 12", split and sort by priority', () => {
    splitTables(rows, { ...NO_FILTER, search: 'login 12' }, 'u1', 'priority', 'updatedAt');
  });
  bench('no filter, sort by title (the slowest order)', () => {
    splitTables(rows, NO_FILTER, 'u1', 'title', 'title');
  });
  bench('status set and assignee filter, sort by created', () => {
    splitTables(rows, { ...NO_FILTER, statuses: new Set(['new', 'blocked', 'closed']), assignee: 'me' }, 'u1', 'createdAt', 'createdAt');
  });
  bench('counts', () => {
    trackerCounts(rows, NOW);
  });
});

const project = bugs(200);
describe('detail view, 200 project bugs', () => {
  bench('subtasks of one bug', () => {
    subtasksOf(project, 'bug-100');
  });
});
