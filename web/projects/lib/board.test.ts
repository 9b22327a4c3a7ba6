import type { Task } from '../types';
import { boardColumnForTask, boardFooter, calendarDays, dayChips, dropBody, fileSizeLabel, filterTasks, isBugLikeTask, isDueSoon, localDayKey } from './board';

const task = (fields: Partial<Task>): Task => ({ id: 't', projectId: 'p', title: 'Task', status: 'todo', priority: 'medium', completedAt: null, ...fields });

describe('columns', () => {
  it.each([
    [{ status: 'backlog', priority: 'high' }, 'bug'],
    [{ status: 'blocked', priority: 'urgent' }, 'blocked'],
    [{ status: 'todo', priority: 'low', title: '   Bug: crash' }, 'bug'],
    [{ status: 'todo', priority: 'low', title: 'Debug the build' }, 'todo'],
    [{ status: 'backlog', priority: 'medium' }, 'todo'],
    [{ status: 'done', priority: 'urgent' }, 'done'],
    [{ status: 'in_review', priority: 'high' }, 'in_review'],
  ] as const)('%j sits in %s', (fields, column) => {
    expect(boardColumnForTask(task(fields))).toBe(column);
  });

  it('does not count a done task as a bug', () => expect(isBugLikeTask(task({ status: 'done', title: 'bug' }))).toBe(false));
});

describe('drops', () => {
  it.each([
    ['a done task on Bug', { status: 'done' }, 'bug', null, { priority: 'urgent', status: 'todo' }],
    ['a blocked task on Bug', { status: 'blocked' }, 'bug', null, { priority: 'urgent' }],
    ['a backlog task back into To Do', { status: 'backlog' }, 'todo', null, null],
    ['a backlog task into To Do at an index', { status: 'backlog' }, 'todo', 2, { status: 'todo', position: 2 }],
    ['a todo task on Review', { status: 'todo' }, 'in_review', null, { status: 'in_review' }],
    ['a bug-like todo task on Done at the top', { status: 'todo', priority: 'urgent' }, 'done', 0, { status: 'done', position: 0 }],
  ] as const)('%s sends %j', (_what, fields, target, index, body) => {
    expect(dropBody(task(fields), target, index)).toEqual(body);
  });
});

describe('due soon', () => {
  const now = new Date(2026, 5, 10, 12, 0).getTime();
  it.each([
    ['exactly seven days ahead', new Date(now + 7 * 86_400_000).toISOString(), true],
    ['eight days ahead', '2026-06-18', false],
    ['yesterday within the last day', new Date(now - 86_400_000 + 60_000).toISOString(), true],
    ['two days ago', '2026-06-08', false],
    ['today as a plain date', '2026-06-10', true],
  ])('%s: %s', (_what, dueDate, expected) => {
    expect(isDueSoon(task({ dueDate }), now)).toBe(expected);
  });
  it('never counts a done task', () => expect(isDueSoon(task({ dueDate: '2026-06-11', status: 'done' }), now)).toBe(false));
});

it('filters by text in the title or the project name, and by each select', () => {
  const projects = new Map([['p', { name: 'Website' }], ['q', { name: 'Mobile' }]]) as never;
  const tasks = [task({ id: 'a', title: 'Fix login' }), task({ id: 'b', projectId: 'q', title: 'Icons', priority: 'low' })];
  const ids = (filter: object) => filterTasks(tasks, { search: '', projectId: 'all', priority: 'all', status: 'all', ...filter }, projects).map((t) => t.id);
  expect(ids({ search: 'WEB' })).toEqual(['a']);
  expect(ids({ search: 'icon' })).toEqual(['b']);
  expect(ids({ priority: 'low' })).toEqual(['b']);
  expect(ids({ projectId: 'p', status: 'done' })).toEqual([]);
});

it('words the footer with plurals', () => {
  expect(boardFooter([task({ priority: 'urgent' })], Date.now())).toEqual({ active: '1 active task', dueSoon: '0 due soon', bugs: '1 open bug' });
  expect(boardFooter([], Date.now())).toEqual({ active: '0 active tasks', dueSoon: '0 due soon', bugs: '0 open bugs' });
});

it.each([
  [2026, 1, '2026-01-26'], // February 2026 starts on a Sunday
  [2026, 5, '2026-06-01'], // June 2026 starts on a Monday
  [2027, 0, '2026-12-28'], // across the year boundary
])('a month view of %i-%i starts on %s and holds 42 days', (year, month, first) => {
  const days = calendarDays(year, month);
  expect([days.length, localDayKey(days[0]!), days[0]!.getDay()]).toEqual([42, first, 1]);
});

it('shows three chips of a day with five tasks and counts two more', () => {
  const { shown, more } = dayChips([1, 2, 3, 4, 5].map((n) => task({ id: String(n) })));
  expect([shown.map((t) => t.id), more]).toEqual([['1', '2', '3'], 2]);
});

it.each([[10, '1 KB'], [1536, '2 KB'], [5 * 1024 * 1024, '5120 KB']])('sizes %i bytes as %s', (size, label) => expect(fileSizeLabel(size)).toBe(label));
