// What the board and timeline compute per render at size: 2,000 tasks on the board, 500 tasks with 300 dependencies on the timeline.
import { bench, describe } from 'vitest';
import { boardColumns, dropBody, filterTasks } from '../lib/board';
import { dependencyPath, timelineProgress, timelineRowExtent } from '../lib/timeline';
import { timelineGroups, timelineLines, timelineRange, timelineRows } from '../lib/timeline_layout';
import { TASK_PRIORITIES, TASK_STATUSES, type Project, type Task } from '../types';

const day = (n: number) => new Date(Date.UTC(2026, 0, 1) + n * 86_400_000).toISOString().slice(0, 10);
const tasks = (count: number): Task[] =>
  Array.from({ length: count }, (_, i) => ({
    id: `task-${i}`, projectId: `p${i % 50}`, title: i % 17 === 0 ? `Bug ${i}` : `Task ${i}`, status: TASK_STATUSES[i % 6]!, priority: TASK_PRIORITIES[i % 4]!,
    completedAt: null, startDate: day(i % 300), dueDate: day((i % 300) + (i % 9)),
  }));
const board = tasks(2000);
const projects = new Map<string, Project>(Array.from({ length: 50 }, (_, i) => [`p${i}`, { name: `Project ${i}` } as Project]));
const filter = { search: 'task 1', projectId: 'all', priority: 'all', status: 'all' };

describe('board, 2,000 tasks', () => {
  bench('filter and columns (one render)', () => {
    boardColumns(filterTasks(board, filter, projects));
  });
  bench('drop body', () => {
    dropBody(board[123]!, 'bug', 4);
  });
});

const timeline = tasks(500);
const today = new Date(2026, 3, 1);
let sink: unknown;
describe('timeline, 500 tasks and 300 dependencies', () => {
  // Keeps the rows alive so the work is not optimised away.
  void sink;
  bench('extents, progress and 300 curves', () => {
    const rows = timeline.map((t) => ({ t, extent: timelineRowExtent(t), progress: timelineProgress(t, today) }));
    for (let i = 0; i < 300; i++) dependencyPath(i * 3, i * 39, i * 3 + 40, (i + 1) * 39);
    sink = rows;
  });
  const milestones = Array.from({ length: 8 }, (_, i) => ({ id: `m${i}`, projectId: 'p0', name: `Phase ${i}`, status: 'pending', dueDate: null }));
  const phased = timeline.map((t, i) => ({ ...t, milestoneId: `m${i % 9}` }));
  bench('filter, range, phase groups and lines', () => {
    const rows = timelineRows(phased, { statuses: new Set(), assigneeId: '' });
    sink = [timelineRange({ startDate: null, targetDate: null }, rows, today, 0), timelineLines(timelineGroups(rows, milestones, true), new Set())];
  });
});
