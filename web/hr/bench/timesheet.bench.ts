// @vitest-environment node
/**
 * My Timesheet at scale (run: npx vitest bench --run --root web hr/bench/timesheet.bench.ts).
 * A week of 500 entries over 12 projects: the grid and figures built once, and a cell edit
 * (one entry's minutes changed, the grid and figures built again). Goal: under 16 ms each.
 */
import { bench, describe } from 'vitest';
import type { TimeEntry } from '../types';
import { buildWeekGrid, entriesOfDays, weekFigures } from '../lib/self/my_timesheet';

const DAYS = ['2026-12-07', '2026-12-08', '2026-12-09', '2026-12-10', '2026-12-11', '2026-12-12', '2026-12-13'];
const entries: TimeEntry[] = Array.from({ length: 500 }, (_, i) => ({
  id: `e${i}`,
  projectId: i % 13 === 0 ? null : `project-${(i % 12).toString(16).padStart(6, '0')}`,
  project: i % 13 === 0 ? null : { name: `Project ${i % 12}` },
  taskId: i % 3 === 0 ? null : `task-${i % 40}`,
  task: i % 3 === 0 ? null : { title: `Task ${i % 40}` },
  label: i % 3 === 0 ? `Label ${i % 7}` : null,
  date: DAYS[i % 7]!,
  minutes: 15 + (i % 90),
  billable: i % 4 !== 0,
  createdAt: `2026-12-${String(7 + (i % 7)).padStart(2, '0')}T10:00:00Z`,
}));
const now = Date.parse('2026-12-11T12:00:00Z');

describe('my timesheet, 500 entries in a week', () => {
  bench('grid and figures', () => {
    const week = entriesOfDays(entries, DAYS);
    buildWeekGrid(week, DAYS);
    weekFigures(week, entries, DAYS, now);
  });
  bench('cell edit', () => {
    const edited = entries.map((e) => (e.id === 'e250' ? { ...e, minutes: 120 } : e));
    const week = entriesOfDays(edited, DAYS);
    buildWeekGrid(week, DAYS);
    weekFigures(week, edited, DAYS, now);
  });
});
