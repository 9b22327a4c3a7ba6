import { expect, it } from 'vitest';
import type { AttendanceRecord, LeaveRequest } from '../../types';
import { filterGridEmployees, gridCell, gridCsv, gridDays, gridLabel, hoursText, leaveDays, stepAnchor, timeGrid } from './time_grid';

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

it.each([
  ['a month', '2026-12-17', 'month', '2026-12-01', 31, 'December 2026'],
  ['February of a leap year', '2028-02-10', 'month', '2028-02-01', 29, 'February 2028'],
  ['a week across a year end', '2027-01-01', 'week', '2026-12-28', 7, '28 Dec – 03 Jan 2027'],
  ['a week from its Sunday', '2026-12-20', 'week', '2026-12-14', 7, '14 Dec – 20 Dec 2026'],
] as const)('period: %s', (_name, anchor, period, first, count, label) => {
  const days = gridDays(anchor, period);
  expect([days[0], days.length, gridLabel(days, period)]).toEqual([first, count, label]);
});

it('steps a month from its 31st to the next month, and a week by seven days', () => {
  expect([stepAnchor('2027-01-31', 'month', 1), stepAnchor('2027-03-31', 'month', -1), stepAnchor('2026-12-31', 'week', 1)]).toEqual(['2027-02-01', '2027-02-01', '2027-01-07']);
});

it('filters by name or department name, and by department id or, for records without one, its name', () => {
  const staff = [
    { id: 'a', firstName: 'Asha', lastName: 'Rao', departmentId: 'd1' },
    { id: 'b', firstName: 'Ravi', lastName: 'Nair', departmentName: 'Sales' },
    { id: 'c', firstName: 'Chen', lastName: 'Li', departmentId: 'd2', departmentName: 'Sales' },
  ];
  const departments = [{ id: 'd1', name: 'Engineering' }, { id: 'd2', name: 'Sales' }];
  const ids = (search: string, department: string) => filterGridEmployees(staff, departments, search, department).map((e) => e.id);
  expect([ids(' engin', 'all'), ids('', 'd2'), ids('RAO', 'all'), ids('li', 'd1')]).toEqual([['a'], ['b', 'c'], ['a'], []]);
});

it('exports rounded minutes with formula-like names neutralised', () => {
  const rows = timeGrid([{ id: 'e', firstName: '=HYPERLINK("x")', lastName: '', departmentName: 'Ops "North"' }], [rec({ workMinutes: 450.6 })], [], [], ['2026-12-16'], '2026-12-17', 0);
  expect(gridCsv(rows, ['2026-12-16'])).toBe('"Employee","Department","2026-12-16","Total (min)"\n"\'=HYPERLINK(""x"")","Ops ""North""","451","451"');
});
