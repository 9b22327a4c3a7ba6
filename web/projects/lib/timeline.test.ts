import type { Task } from '../types';
import { addDays, daysBetween, dependencyPath, isTaskOverdue, isoWeekNumber, parseTaskDate, timelineCsv, timelineFileName, timelineProgress, timelineRowExtent } from './timeline';

const day = (text: string) => parseTaskDate(text)!;
const task = (fields: Partial<Task>): Task => ({ id: 't', projectId: 'p', title: 'T', status: 'todo', priority: 'medium', completedAt: null, ...fields });

it.each([
  ['2026-01-01', 1],
  ['2026-12-31', 53], // 2026 starts on a Thursday: 53 weeks
  ['2027-01-01', 53], // still the last week of 2026
  ['2027-01-04', 1],
  ['2024-12-30', 1], // a Monday that belongs to 2025's first week
  ['2021-01-03', 53], // a Sunday in 2020's week 53
  ['2023-01-01', 52],
  ['2026-06-15', 25],
])('%s is in ISO week %i', (date, week) => expect(isoWeekNumber(day(date))).toBe(week));

it.each([
  ['2026-12-30', '2027-01-02', 3],
  ['2026-03-28', '2026-03-30', 2], // across a daylight-saving change
  ['2024-02-28', '2024-03-01', 2], // leap day
  ['2026-05-05', '2026-05-01', -4],
])('from %s to %s is %i days', (a, b, n) => expect(daysBetween(day(a), day(b))).toBe(n));

it('moves calendar days across a year end and reads times as their local day', () => {
  expect(addDays(day('2026-12-31'), 1).getFullYear()).toBe(2027);
  const local = new Date(2026, 4, 3, 23, 30);
  expect(parseTaskDate(local.toISOString())!.getDate()).toBe(3);
});

it.each([
  [{}, { start: null, end: null, milestone: false }],
  [{ dueDate: '2026-05-10' }, { start: '2026-05-10', end: '2026-05-10', milestone: true }],
  [{ startDate: '2026-05-10', dueDate: '2026-05-14' }, { start: '2026-05-10', end: '2026-05-14', milestone: false }],
  [{ startDate: '2026-05-10', dueDate: '2026-05-08' }, { start: '2026-05-10', end: '2026-05-12', milestone: false }],
  [{ startDate: '2026-05-10', dueDate: '2026-05-10' }, { start: '2026-05-10', end: '2026-05-10', milestone: true }],
  [{ startDate: '2026-12-30' }, { start: '2026-12-30', end: '2027-01-01', milestone: false }],
])('the row of %j spans %j', (fields, expected) => {
  const extent = timelineRowExtent(fields);
  const text = (d: Date | null) => (d ? `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}` : null);
  expect({ start: text(extent.start), end: text(extent.end), milestone: extent.milestone }).toEqual(expected);
});

it.each([
  [{ status: 'done' }, 100],
  [{ startDate: '2026-05-01' }, 0],
  [{ startDate: '2026-05-01', dueDate: '2026-05-11' }, 50],
  [{ startDate: '2026-05-01', dueDate: '2026-05-02' }, 95],
  [{ startDate: '2026-05-08', dueDate: '2026-05-18' }, 0],
] as const)('progress of %j on 2026-05-06 is %i', (fields, progress) => {
  expect(timelineProgress(task(fields), day('2026-05-06'))).toBe(progress);
});

it('counts a task overdue only from the day after its due day, and never once done', () => {
  const today = day('2026-05-06');
  expect([isTaskOverdue(task({ dueDate: '2026-05-05' }), today), isTaskOverdue(task({ dueDate: '2026-05-06' }), today), isTaskOverdue(task({ dueDate: '2026-05-01', status: 'done' }), today)]).toEqual([true, false, false]);
});

it('draws a dependency as a curve from the end of one bar to the start of the next', () => {
  expect(dependencyPath(100, 19.5, 160, 58.5)).toBe('M 100 19.5 C 114 19.5, 146 58.5, 159 58.5');
});

it('exports titles quoted, formulas neutralised and dates cut to the day', () => {
  const csv = timelineCsv(
    [
      task({ title: 'Plain', startDate: '2026-05-01T00:00:00Z', dueDate: '2026-05-03', assigneeId: 'u1' }),
      task({ title: 'Says "hi", then\nleaves', status: 'done' }),
      task({ title: '=HYPERLINK("x")', priority: 'urgent' }),
      task({ title: '-2+3', assigneeId: 'u2' }),
    ],
    (id) => (id === 'u1' ? 'Ada Lovelace' : '@evil'),
  );
  expect(csv.split('\n')[0]).toBe('Task,Status,Priority,Assignee,Start,Due');
  expect(csv).toBe(
    [
      'Task,Status,Priority,Assignee,Start,Due',
      '"Plain",todo,medium,"Ada Lovelace",2026-05-01,2026-05-03',
      '"Says ""hi"", then\nleaves",done,medium,"",,',
      `"'=HYPERLINK(""x"")",todo,urgent,"",,`,
      `"'-2+3",todo,medium,"'@evil",,`,
    ].join('\n'),
  );
  expect(csv.endsWith('\n')).toBe(false);
  expect(timelineFileName('Website  Relaunch 2')).toBe('website-relaunch-2-timeline.csv');
});
