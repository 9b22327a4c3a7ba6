import { describe, expect, it } from 'vitest';
import { instantAt } from '@zentrova-one/kit';
import type { TimeEntry } from '../../types';
import {
  buildWeekGrid, cellMinutes, defaultEntryDate, entriesOfDays, entryBody, entryCheck, entryMinutes, formatCell, formatHoursMinutes,
  headerAction, mayAddEntries, recentEntries, shownWeek, weekFigures, type EntryForm,
} from './my_timesheet';

const WEEK = ['2026-12-07', '2026-12-08', '2026-12-09', '2026-12-10', '2026-12-11', '2026-12-12', '2026-12-13'];
const at = (date: string, time = '12:00:00') => instantAt(date, time);
let n = 0;
const entry = (fields: Partial<TimeEntry>): TimeEntry => ({ id: `e${(n += 1)}`, date: '2026-12-07', minutes: 60, billable: true, ...fields });
const GRANT = [{ fromDate: '2026-12-07', toDate: '2026-12-09T00:00:00.000Z' }];

describe('the shown week', () => {
  it('starts on the local Monday, moves by whole weeks and reads from Monday to the next', () => {
    const week = shownWeek(0, at('2026-12-10'));
    expect(week.days).toEqual(WEEK);
    expect(week.from).toBe(instantAt('2026-12-07').toISOString());
    expect(week.to).toBe(instantAt('2026-12-14').toISOString());
    expect(week.previousFrom).toBe(instantAt('2026-11-30').toISOString());
    expect(shownWeek(-1, at('2026-12-13')).days[0]).toBe('2026-11-30');
    expect(shownWeek(1, at('2026-12-07', '00:00:00')).days[6]).toBe('2026-12-20');
  });

  it('keeps only the entries of its days', () => {
    const kept = entriesOfDays([entry({ date: '2026-12-06' }), entry({ date: '2026-12-13' }), entry({ date: '2026-12-14' })], WEEK);
    expect(kept.map((e) => e.date)).toEqual(['2026-12-13']);
  });
});

describe('the week grid', () => {
  it('groups by project with codes, rows by task, label or general, and sums cells', () => {
    const grid = buildWeekGrid([
      entry({ projectId: 'proj-0000a1b2c3', project: { name: 'Apollo' }, taskId: 't1', task: { title: 'Design' }, minutes: 30 }),
      entry({ projectId: 'proj-0000a1b2c3', project: { name: 'Apollo' }, taskId: 't1', task: { title: 'Design' }, minutes: 45 }),
      entry({ projectId: 'proj-0000a1b2c3', project: { name: 'Apollo' }, label: 'Support', date: '2026-12-08', minutes: 15 }),
      entry({ label: 'Team Meeting', minutes: 60, date: '2026-12-13' }),
      entry({ minutes: 20 }),
      entry({ projectId: 'zz', project: { name: 'Zed' }, label: 'x', minutes: 5, date: '2026-12-20' }),
    ], WEEK);
    expect(grid.groups.map((g) => [g.name, g.code, g.total])).toEqual([['Apollo', 'A1B2C3', 90], ['Internal / Ad-hoc', 'INT', 80]]);
    expect(grid.groups[0]!.rows.map((r) => [r.name, r.total])).toEqual([['Design', 75], ['Support', 15]]);
    expect(grid.groups[0]!.rows[0]!.cells[0]).toHaveLength(2);
    expect(grid.groups[0]!.rows[0]!.dayMinutes[0]).toBe(75);
    expect(grid.groups[1]!.rows.map((r) => r.name)).toEqual(['Team Meeting', 'General']);
    expect(grid.dayTotals).toEqual([95, 15, 0, 0, 0, 0, 60]);
    expect(grid.total).toBe(170);
    expect(grid.groups.map((g) => g.colour)).toEqual(['#6366f1', '#0ea5e9']);
  });

  it.each([
    [0, '-'], [60, '1h'], [125, '2h 05m'], [1440, '24h'],
  ])('a cell of %i minutes reads %s', (minutes, text) => expect(formatCell(minutes)).toBe(text));

  it.each([[0, '0h 00m'], [195, '3h 15m'], [2400, '40h 00m']])('%i minutes read %s in the tiles', (m, text) => expect(formatHoursMinutes(m)).toBe(text));
});

describe('the week figures', () => {
  it('adds billable share, change, days logged against the working days begun, and progress', () => {
    const week = [entry({ minutes: 300 }), entry({ minutes: 100, billable: false, date: '2026-12-08' }), entry({ minutes: 200, date: '2026-12-08' })];
    const figures = weekFigures(week, [entry({ minutes: 400 })], WEEK, at('2026-12-09'));
    expect(figures).toMatchObject({ total: 600, billable: 500, nonBillable: 100, billableShare: 83, change: 50, daysLogged: 2, expectedDays: 3, onTrack: false, progress: 25 });
    expect(weekFigures([], [], WEEK, at('2026-12-09'))).toMatchObject({ billableShare: 0, change: null, progress: 0 });
    expect(weekFigures([entry({ minutes: 3000 })], [entry({ minutes: 6000 })], WEEK, at('2026-12-13')).progress).toBe(100);
    expect(weekFigures([entry({ minutes: 3000 })], [entry({ minutes: 6000 })], WEEK, at('2026-12-13')).change).toBe(-50);
    expect(weekFigures(week, [], WEEK, at('2026-12-08')).onTrack).toBe(true);
  });
});

describe('grants and the header action', () => {
  it.each([
    ['2026-12-08', GRANT, '2026-12-08'],
    ['2026-12-10', GRANT, '2026-12-07'],
    ['2026-12-10', [], '2026-12-10'],
  ])('today %s with grants %j defaults the date to %s', (now, grants, date) => expect(defaultEntryDate(grants, WEEK, at(now))).toBe(date));

  it('decides between adding, a pending request and asking to unlock', () => {
    const pending = [{ id: 'r', fromDate: '2026-12-14', toDate: '2026-12-20', status: 'pending' }];
    const rejected = [{ ...pending[0]!, status: 'rejected' }];
    const next = shownWeek(1, at('2026-12-10')).days;
    expect(headerAction(false, 'loading', [], [], WEEK)).toEqual({ kind: 'add', disabled: true });
    expect(headerAction(false, 'loaded', GRANT, [], WEEK)).toEqual({ kind: 'add', disabled: false });
    expect(headerAction(false, 'loaded', GRANT, pending, next)).toEqual({ kind: 'requested', tooltip: 'Requested 2026-12-14 – 2026-12-20 — awaiting HR approval' });
    expect(headerAction(false, 'loaded', GRANT, rejected, next)).toEqual({ kind: 'request' });
    expect(headerAction(true, 'loading', [], [], next)).toEqual({ kind: 'add', disabled: false });
    expect(mayAddEntries(false, 'failed', [], next)).toBe(true);
  });
});

describe('the entry dialog', () => {
  it.each([
    ['2', '75', 195], ['24', '0', 1440], ['24', '1', 1441], ['', '30', 30], ['abc', '-5', 0], ['1.5', '', 90],
  ])('%s hours and %s minutes make %i minutes', (h, m, minutes) => expect(entryMinutes(h, m)).toBe(minutes));

  const form = (fields: Partial<EntryForm>): EntryForm => ({ projectId: '', taskId: '', label: 'Standup', date: '2026-12-08', hours: '1', minutes: '0', billable: true, description: '', ...fields });
  const now = at('2026-12-10');

  it.each([
    [{}, false, true, null],
    [{ hours: '24', minutes: '0' }, false, true, null],
    [{ hours: '24', minutes: '1' }, false, false, null],
    [{ hours: '0', minutes: '0' }, false, false, null],
    [{ label: '  ' }, false, false, null],
    [{ label: '', taskId: 't1', projectId: 'p1' }, false, true, null],
    [{ date: '' }, false, false, null],
    [{ date: '2026-12-11' }, true, false, "Time can't be logged for a future date."],
    [{ date: '2026-12-10' }, false, false, 'HR approved time entry for 2026-12-07 – 2026-12-09 only.'],
    [{ date: '2026-12-10' }, true, true, null],
    [{ date: '2026-12-09' }, false, true, null],
  ])('%j (grants skipped: %s) may be saved: %s, message %s', (fields, skip, ok, message) => {
    expect(entryCheck(form(fields), GRANT, skip, now)).toEqual({ ok, message });
  });

  it('sends the task or else the trimmed label, and a description only when typed', () => {
    expect(entryBody(form({ projectId: 'p1', taskId: 't1', label: 'x', description: '  Specs ' }))).toEqual({ projectId: 'p1', taskId: 't1', description: 'Specs', date: '2026-12-08', minutes: 60, billable: true });
    expect(entryBody(form({ label: ' Interviews ', billable: false }))).toEqual({ label: 'Interviews', date: '2026-12-08', minutes: 60, billable: false });
  });

  it.each([['1.5', 90], ['24', 1440], ['24.1', null], ['0', null], ['', null], ['x', null], ['0.1', 6]])('cell hours %s save %s minutes', (hours, minutes) => expect(cellMinutes(hours)).toBe(minutes));

  it('lists the five newest entries by creation', () => {
    const list = Array.from({ length: 7 }, (_, i) => entry({ createdAt: `2026-12-0${i + 1}T10:00:00Z` }));
    expect(recentEntries(list).map((e) => e.createdAt?.slice(8, 10))).toEqual(['07', '06', '05', '04', '03']);
  });
});
