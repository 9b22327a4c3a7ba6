import type { Milestone, Task } from '../types';
import { parseTaskDate } from './timeline';
import { dueCountdown, fitDayWidth, timelineGroups, timelineLines, timelineRange, timelineRows, zoomIn, zoomOut } from './timeline_layout';

const task = (id: string, fields: Partial<Task>): Task => ({ id, projectId: 'p', title: id, status: 'todo', priority: 'medium', completedAt: null, ...fields });
const milestone = (id: string, name: string): Milestone => ({ id, projectId: 'p', name, status: 'pending', dueDate: null });
const NO_FILTER = { statuses: new Set<never>(), assigneeId: '' };
const day = (text: string) => parseTaskDate(text)!;

describe('groups', () => {
  const tasks = [
    task('late', { milestoneId: 'm1', startDate: '2026-05-09', dueDate: '2026-05-12' }),
    task('early', { milestoneId: 'm1', startDate: '2026-05-01', dueDate: '2026-05-03' }),
    task('third', { milestoneId: 'm3', dueDate: '2026-05-20' }),
    task('loose', { startDate: '2026-05-02' }),
    task('gone', { milestoneId: 'deleted', dueDate: '2026-05-04', status: 'in_progress' }),
    task('undated', { status: 'blocked' }),
  ];
  const milestones = [milestone('m1', 'Design'), milestone('m2', 'Build'), milestone('m3', 'Launch')];

  it('numbers phases by the milestone list, with unknown milestones in Other and undated tasks last', () => {
    const groups = timelineGroups(timelineRows(tasks, NO_FILTER), milestones, true);
    expect(groups.map((g) => [g.label, g.rows.map((r) => r.task.id)])).toEqual([
      ['1. Design', ['early', 'late']],
      ['3. Launch', ['third']],
      ['4. Other', ['loose', 'gone']],
      ['Unscheduled', ['undated']],
    ]);
    expect(groups[1]!.color).toBe('#a78bfa');
  });

  it('groups by status in the status order', () => {
    const groups = timelineGroups(timelineRows(tasks, NO_FILTER), milestones, false);
    expect(groups.map((g) => g.label)).toEqual(['In Progress', 'Todo', 'Unscheduled']);
  });

  it('filters by status and assignee', () => {
    const rows = timelineRows([...tasks, task('mine', { assigneeId: 'u1', dueDate: '2026-05-05' })], { statuses: new Set(['todo' as const]), assigneeId: 'u1' });
    expect(rows.map((r) => r.task.id)).toEqual(['mine']);
  });

  it('leaves the rows of a collapsed group out of the layout', () => {
    const groups = timelineGroups(timelineRows(tasks, NO_FILTER), milestones, true);
    const lines = timelineLines(groups, new Set(['phase:m1']));
    expect(lines.map((l) => (l.kind === 'group' ? l.group.label : l.row.task.id))).toEqual(['1. Design', '3. Launch', 'third', '4. Other', 'loose', 'gone', 'Unscheduled', 'undated']);
    expect(lines[2]!.top).toBe(2 * 39);
  });
});

describe('range and zoom', () => {
  it('spans the project dates, the rows and today, three days before and seven after, moved by the pan', () => {
    const rows = timelineRows([task('a', { startDate: '2026-05-10', dueDate: '2026-05-20' })], NO_FILTER);
    const range = timelineRange({ startDate: '2026-05-01', targetDate: null }, rows, day('2026-05-15'), 30);
    expect(range.first).toEqual(day('2026-05-28'));
    expect(range.last).toEqual(day('2026-06-26'));
    expect(range.total).toBe(30);
  });

  it.each([
    ['in', 64, 64],
    ['in', 60, 64],
    ['out', 4, 4],
    ['out', 12, 8],
  ] as const)('zooming %s from %i px gives %i', (way, width, want) => expect((way === 'in' ? zoomIn : zoomOut)(width)).toBe(want));

  it.each([
    [1240, 100, 10],
    [300, 100, 4],
  ])('fits %i px over %i days at %i px a day', (measured, days, want) => expect(fitDayWidth(measured, days)).toBe(want));
});

it.each([
  [{ status: 'todo', dueDate: '2026-05-20' }, { days: 5, overdue: false }],
  [{ status: 'todo', dueDate: '2026-05-15' }, { days: 0, overdue: false }],
  [{ status: 'todo', dueDate: '2026-05-12' }, { days: 3, overdue: true }],
  [{ status: 'done', dueDate: '2026-05-12' }, null],
  [{ status: 'todo', dueDate: null }, null],
] as const)('a task %j reads %j', (fields, want) => expect(dueCountdown(fields, day('2026-05-15'))).toEqual(want));
