import { byDueDate, describeProjectActivity, formatLoggedTime, formatTimeAgo, projectAccent, projectHealth, projectProgress, startOfWeek } from './workspace';

const now = Date.parse('2026-06-10T12:00:00Z');

it.each([
  [{ status: 'archived', targetDate: null }, 'Archived'],
  [{ status: 'active', targetDate: '2026-06-01' }, 'At Risk'],
  [{ status: 'active', targetDate: null }, 'On Track'],
  [{ status: 'on_hold', targetDate: '2020-01-01' }, 'On Hold'],
] as const)('%j is %s', (project, health) => expect(projectHealth(project, now)).toBe(health));

it.each([[[], 0], [[{ status: 'done' }, { status: 'todo' }], 50], [[{ status: 'done' }, { status: 'todo' }, { status: 'todo' }], 33]] as const)(
  'progress of %j is %i',
  (tasks, progress) => expect(projectProgress(tasks)).toBe(progress),
);

it.each([[125, '2h 05m'], [120, '2h'], [45, '45m'], [0, '0m']])('%i minutes read %s', (minutes, text) => expect(formatLoggedTime(minutes)).toBe(text));

it.each([
  ['2026-06-10T11:59:30Z', 'just now'],
  ['2026-06-10T11:15:00Z', '45m ago'],
  ['2026-06-10T07:00:00Z', '5h ago'],
  ['2026-06-07T12:00:00Z', '3d ago'],
])('%s was %s', (time, text) => expect(formatTimeAgo(time, now)).toBe(text));

it.each([
  [{ action: 'task.completed', metadata: { title: 'Ship' } }, 'completed a task "Ship"'],
  [{ action: 'project.created', metadata: { name: 'Site' } }, 'created the project "Site"'],
  [{ action: 'task.attachment.added', metadata: {} }, 'uploaded a file'],
  [{ action: 'sprint.created', metadata: { name: 'S1' } }, 'sprint created'],
])('describes %j', (entry, text) => expect(describeProjectActivity(entry)).toBe(text));

it('finds the Monday of a week, across a year boundary', () => {
  expect(startOfWeek(new Date(2027, 0, 1, 15)).toDateString()).toBe(new Date(2026, 11, 28).toDateString());
  expect(startOfWeek(new Date(2026, 5, 8)).toDateString()).toBe(new Date(2026, 5, 8).toDateString());
});

it('keeps the accent in six styles and stable per id', () => {
  expect(projectAccent('abc')).toBe(projectAccent('abc'));
  expect(new Set(['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'].map(projectAccent)).size).toBeGreaterThan(1);
  expect(projectAccent('ce8a63f9-88cb-4874-9cdb-9def23e11ad0')).toBeLessThan(6);
});

it('sorts by due date with undated tasks last', () => {
  const t = (id: string, dueDate: string | null) => ({ id, projectId: 'p', title: id, status: 'todo' as const, completedAt: null, dueDate });
  expect(byDueDate([t('a', null), t('b', '2026-02-01'), t('c', '2026-01-01')]).map((x) => x.id)).toEqual(['c', 'b', 'a']);
});
