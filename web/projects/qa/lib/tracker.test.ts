import { activeCard, boardColumns, groupSelectionByProject, NO_FILTER, occurringStatuses, sortBugs, splitTables, toggleCardFilter, trackerCounts, type TrackerBug } from './tracker';
import { QA_OPEN_STATUSES } from '../types';

const NOW = Date.parse('2026-12-16T12:00:00Z');
const daysAgo = (n: number) => new Date(NOW - n * 86_400_000).toISOString();

let n = 0;
const bug = (over: Partial<TrackerBug> = {}): TrackerBug => ({
  id: `b${++n}`, bugKey: `WR-${n}`, projectId: 'p1', projectName: 'Website', title: `Bug ${n}`, status: 'new', priority: 'medium', severity: 'major',
  assigneeId: null, createdAt: daysAgo(1), updatedAt: daysAgo(1), resolvedAt: null, closedAt: null, ...over,
});

describe('counts', () => {
  it('counts open, in progress, blocked and what was resolved in the last 30 days', () => {
    const rows = [
      bug({ status: 'in_progress' }), bug({ status: 'blocked' }), bug({ status: 'new' }),
      bug({ status: 'resolved', resolvedAt: daysAgo(29) }),
      bug({ status: 'closed', resolvedAt: null, closedAt: daysAgo(31) }),
      bug({ status: 'wont_fix', updatedAt: daysAgo(2) }),
    ];
    expect(trackerCounts(rows, NOW)).toEqual({ open: 3, inProgress: 1, blocked: 1, resolved30: 2, closedStatuses: ['resolved', 'closed', 'wont_fix'] });
  });

  it('clicking "Blocked" twice returns to the unfiltered list', () => {
    const once = toggleCardFilter(new Set(), ['blocked']);
    expect([...once]).toEqual(['blocked']);
    expect(toggleCardFilter(once, ['blocked']).size).toBe(0);
  });

  it('with only open rows the resolved card counts 0 and its click shows everything', () => {
    const counts = trackerCounts([bug(), bug({ status: 'testing' })], NOW);
    expect(counts.resolved30).toBe(0);
    expect(toggleCardFilter(new Set(['new']), counts.closedStatuses).size).toBe(0);
  });

  it.each([
    [[...QA_OPEN_STATUSES], 'open'],
    [['in_progress'], 'in_progress'],
    [['blocked'], 'blocked'],
    [['resolved', 'closed'], 'resolved'],
    [['resolved'], null],
    [[], null],
  ])('lights the card of the filter %j', (filter, card) => {
    const counts = trackerCounts([bug({ status: 'resolved' }), bug({ status: 'closed' })], NOW);
    expect(activeCard(new Set(filter), counts)).toBe(card);
  });
});

describe('filters and sorts', () => {
  const rows = [
    bug({ title: 'Login fails', priority: 'low', assigneeId: 'me', createdAt: daysAgo(3) }),
    bug({ title: 'Slow search', priority: 'urgent', projectId: 'p2', projectName: 'Mobile', createdAt: daysAgo(1) }),
    bug({ title: 'Crash', priority: 'weird' as TrackerBug['priority'], status: 'closed', assigneeId: 'u9', createdAt: daysAgo(0) }),
  ];

  it.each([
    [{ search: '  LOGIN ' }, ['Login fails']],
    [{ search: 'mobile' }, ['Slow search']],
    [{ search: rows[2]!.bugKey.toLowerCase() }, ['Crash']],
    [{ projectId: 'p2' }, ['Slow search']],
    [{ statuses: new Set(['closed']) }, ['Crash']],
    [{ assignee: 'me' }, ['Login fails']],
    [{ assignee: 'u9' }, ['Crash']],
    [{ priority: 'urgent' }, ['Slow search']],
  ])('keeps the rows passing %j', (filter, titles) => {
    const { open, closed } = splitTables(rows, { ...NO_FILTER, ...filter }, 'me', 'title', 'title');
    expect([...open, ...closed].map((r) => r.title)).toEqual(titles);
  });

  it.each([
    ['priority', ['Slow search', 'Login fails', 'Crash']],
    ['createdAt', ['Crash', 'Slow search', 'Login fails']],
    ['title', ['Crash', 'Login fails', 'Slow search']],
  ] as const)('sorts by %s (a priority outside the set last)', (key, titles) => {
    expect(sortBugs(rows, key).map((r) => r.title)).toEqual(titles);
  });

  it('splits open and closed rows into their tables', () => {
    const { open, closed, passing } = splitTables(rows, NO_FILTER, 'me', 'priority', 'updatedAt');
    expect([open.length, closed.length, passing]).toEqual([2, 1, 3]);
  });

  it('orders statuses and board columns by the workflow, unknown ones after in the order met', () => {
    const mixed = [bug({ status: 'needs_info' }), bug({ status: 'testing' }), bug({ status: 'new' }), bug({ status: 'on_hold' }), bug({ status: 'new' })];
    expect(occurringStatuses(mixed)).toEqual(['new', 'testing', 'needs_info', 'on_hold']);
    expect(boardColumns(mixed).map((c) => [c.status, c.rows.length])).toEqual([['new', 2], ['testing', 1], ['needs_info', 1], ['on_hold', 1]]);
  });
});

describe('bulk grouping', () => {
  it('groups the selected rows by project in row order, hidden ones included, unknown ids left out', () => {
    const rows = [bug({ id: 'a', projectId: 'p1' }), bug({ id: 'b', projectId: 'p2' }), bug({ id: 'c', projectId: 'p1' })];
    expect(groupSelectionByProject(rows, new Set(['c', 'b', 'a', 'gone']))).toEqual([
      { projectId: 'p1', bugIds: ['a', 'c'] },
      { projectId: 'p2', bugIds: ['b'] },
    ]);
  });
});
