import { expect, it } from 'vitest';
import type { AttendanceRecord, LeaveRequest } from '../../types';
import { gridCell, hoursText, leaveDays, timeGrid } from './time_grid';

const rec = (extra: Partial<AttendanceRecord>): AttendanceRecord => ({ id: 'r', employeeId: 'e', date: '2026-12-16', ...extra });
const ctx = { today: '2026-12-17', now: Date.parse('2026-12-17T12:00:00Z') };

it.each([
  ['a future day', '2026-12-18', undefined, {}, 'future', '–'],
  ['a stored absence', '2026-12-16', rec({ status: 'absent', workMinutes: 500 }), {}, 'absent', 'A'],
  ['a stored leave', '2026-12-16', rec({ status: 'leave' }), {}, 'leave', 'L'],
  ['remote with hours', '2026-12-16', rec({ status: 'remote', workMinutes: 450 }), {}, 'wfh', '7.5h'],
  ['wfh without hours', '2026-12-16', rec({ status: 'wfh' }), {}, 'wfh', 'WFH'],
  ['a stored half day', '2026-12-16', rec({ status: 'half_day' }), {}, 'halfday', 'HD'],
  ['a punch-in without minutes', '2026-12-16', rec({ status: 'present', checkInAt: '2026-12-16T04:00:00Z' }), {}, 'work', 'In'],
  ['a record without minutes or punches', '2026-12-16', rec({ status: 'present' }), {}, 'notlogged', '–'],
  ['300 minutes', '2026-12-16', rec({ workMinutes: 300 }), {}, 'halfday', '5h'],
  ['479 minutes', '2026-12-16', rec({ workMinutes: 479 }), {}, 'halfday', '8.0h'],
  ['480 minutes', '2026-12-16', rec({ workMinutes: 480 }), {}, 'work', '8h'],
  ['510 minutes', '2026-12-16', rec({ workedMinutes: 510 }), {}, 'work', '8.5h'],
  ['539 minutes', '2026-12-16', rec({ workMinutes: 539 }), {}, 'work', '9.0h'],
  ['540 minutes', '2026-12-16', rec({ workMinutes: 540 }), {}, 'overtime', '9h'],
  ['today while punched in', '2026-12-17', rec({ date: '2026-12-17', checkInAt: '2026-12-17T03:30:00Z' }), {}, 'work', '8.5h'],
  ['approved leave', '2026-12-16', undefined, { leaveName: null }, 'leave', 'L'],
  ['a holiday', '2026-12-16', undefined, { holidayName: 'Founders day' }, 'holiday', 'H'],
  ['a Saturday', '2026-12-12', undefined, {}, 'off', '–'],
  ['a weekday', '2026-12-16', undefined, {}, 'notlogged', '·'],
] as const)('%s', (_name, day, record, extra, kind, text) => {
  const cell = gridCell(day, record, { ...ctx, ...extra });
  expect([cell.kind, cell.text]).toEqual([kind, text]);
});

it('reads hours as whole or with one decimal', () => expect([hoursText(480), hoursText(450), hoursText(0)]).toEqual(['8h', '7.5h', '0h']));

it('leave over two months marks both; totals count overtime beyond 8 hours', () => {
  const leave: LeaveRequest[] = [{ id: 'l', employeeId: 'e', startDate: '2026-12-30', endDate: '2027-01-02', status: 'approved', leaveTypeName: 'Annual' }, { id: 'p', employeeId: 'e', startDate: '2026-12-20', endDate: '2026-12-20', status: 'pending' }];
  const days = leaveDays(leave);
  expect([...days.keys()]).toEqual(['e|2026-12-30', 'e|2026-12-31', 'e|2027-01-01', 'e|2027-01-02']);
  const [row] = timeGrid([{ id: 'e' }], [rec({ workMinutes: 510 }), rec({ id: 's', date: '2026-12-15', workMinutes: 540 })], leave, [], ['2026-12-15', '2026-12-16'], '2027-01-05', 0);
  expect(row).toMatchObject({ totalMinutes: 1050, overtimeMinutes: 90 });
  const [january] = timeGrid([{ id: 'e' }], [], leave, [], ['2027-01-01', '2027-01-02'], '2027-01-05', 0);
  expect(january!.cells.map((c) => c.tooltip)).toEqual(['Annual', 'Annual']);
  expect(january!.leaveDays).toBe(2);
});
