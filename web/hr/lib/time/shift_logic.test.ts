import { expect, it } from 'vitest';
import type { Shift, ShiftAssignment } from '../../types';
import {
  assignmentStatus, breakWindow, clock12, deleteQuestion, effectiveAssignment, filterShifts, offChoices, schedulePreview, shiftSpan, shiftTimeline, weekSchedule, workHours, workTime,
} from './shift_logic';

const night: Shift = { id: 'n', name: 'Night', code: 'N', startTime: '22:00', endTime: '06:00', breakMinutes: 60 };
const day: Shift = { id: 'd', name: 'General', startTime: '09:30', endTime: '18:00', breakMinutes: 60, weeklyOff: [0] };
const a = (id: string, shiftId: string, effectiveFrom: string, effectiveTo: string | null = null): ShiftAssignment => ({ id, shiftId, employeeId: 'e', effectiveFrom, effectiveTo });

it.each([
  [night, 480, 420, '7h (10:00 PM – 06:00 AM)'],
  [day, 510, 450, '7h 30m (09:30 AM – 06:00 PM)'],
  [{ ...day, startTime: '09:00', endTime: '09:00', breakMinutes: 2000 }, 1440, 0, '0h (09:00 AM – 09:00 AM)'],
])('spans, work time and work hours of %o', (shift, span, work, hours) => {
  expect(shiftSpan(shift).span).toBe(span);
  expect(workTime(shift)).toBe(work);
  expect(workHours(shift)).toBe(hours);
});

it('centres the break and reads a 12-hour clock', () => {
  expect(breakWindow(night)).toEqual({ breakStart: 22 * 60 + 210, breakEnd: 22 * 60 + 270 });
  expect([clock12(0), clock12(12 * 60), clock12(1440 + 90)]).toEqual(['12:00 AM', '12:00 PM', '01:30 AM']);
});

it.each([
  [a('x', 'n', '2026-12-18'), 'Upcoming'],
  [a('x', 'n', '2026-12-01', '2026-12-16'), 'Ended'],
  [a('x', 'n', '2026-12-17', '2026-12-17'), 'Active'],
])('assignment %o is %s on 2026-12-17', (assignment, status) => expect(assignmentStatus(assignment, '2026-12-17')).toBe(status));

it('the later start decides a day two assignments cover; weekends are off without a list', () => {
  const list = [a('old', 'd', '2026-12-01'), a('new', 'n', '2026-12-16', '2026-12-18')];
  expect(effectiveAssignment(list, '2026-12-17')!.id).toBe('new');
  expect(effectiveAssignment(list, '2026-12-19')!.id).toBe('old');
  expect(effectiveAssignment(list, '2026-11-30')).toBeUndefined();
  const week = weekSchedule(list, new Map([['n', night], ['d', day]]), '2026-12-14');
  expect(week.map((c) => c.text)).toEqual([
    'General 09:30 - 18:00', 'General 09:30 - 18:00', 'N 22:00 - 06:00', 'N 22:00 - 06:00', 'N 22:00 - 06:00', 'General 09:30 - 18:00', 'Weekly Off',
  ]);
  expect(weekSchedule([], new Map(), '2026-12-14')[0]!.text).toBe('—');
  expect(weekSchedule([a('n1', 'n', '2026-12-19')], new Map([['n', night]]), '2026-12-14').slice(5).map((c) => c.text)).toEqual(['Weekly Off', 'Weekly Off']);
});

it('filters by search, status and the set of off days (none set reads as Sun, Sat)', () => {
  const shifts: Shift[] = [night, day, { ...day, id: 'x', name: 'Old', code: 'OLD', isActive: false, weeklyOff: [0, 6] }];
  const ids = (search: string, status: 'all' | 'active' | 'inactive', off: string) => filterShifts(shifts, search, status, off).map((s) => s.id);
  expect(offChoices(shifts)).toEqual(['Sun', 'Sun, Sat']);
  expect([ids('', 'all', 'Sun, Sat'), ids('', 'active', 'all'), ids('', 'inactive', 'all'), ids('old', 'all', 'all'), ids(' n ', 'active', 'Sun, Sat')]).toEqual([
    ['n', 'x'], ['n', 'd'], ['x'], ['x'], ['n'],
  ]);
});

it('asks to delete one shift or several', () => expect([deleteQuestion(1), deleteQuestion(3)]).toEqual(['Delete 1 shift?', 'Delete 3 shifts?']));

it('the night timeline runs past midnight with the break centred', () => {
  expect(shiftTimeline(night)).toEqual({
    markers: [{ label: 'Work', at: '10:00 PM' }, { label: 'Break', at: '01:30 AM' }, { label: 'Work', at: '02:30 AM' }, { label: 'End', at: '06:00 AM' }],
    text: '7h work time (including 60m break)',
    breakPercent: [43.75, 56.25],
  });
});

it('previews Monday to Sunday with the weekly offs', () => {
  expect(schedulePreview(night).map((d) => `${d.day}: ${d.text}`)).toEqual([
    'Monday: 10:00 PM – 06:00 AM', 'Tuesday: 10:00 PM – 06:00 AM', 'Wednesday: 10:00 PM – 06:00 AM', 'Thursday: 10:00 PM – 06:00 AM', 'Friday: 10:00 PM – 06:00 AM',
    'Saturday: Weekly Off', 'Sunday: Weekly Off',
  ]);
});
