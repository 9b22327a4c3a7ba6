import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { AttendanceRecord, Employee, LeaveRequest } from '../../types';
import { attendanceMatrix, dayStatus, departmentRows, periodDays, trendLabelled } from './attendance_overview';

function inZone(zone: string) {
  let saved: string | undefined;
  beforeAll(() => {
    saved = process.env.TZ;
    process.env.TZ = zone;
  });
  afterAll(() => {
    if (saved === undefined) delete process.env.TZ;
    else process.env.TZ = saved;
  });
}

const local = (date: string, time: string) => new Date(`${date}T${time}`).toISOString();
const rec = (employeeId: string, date: string, extra: Partial<AttendanceRecord> = {}): AttendanceRecord => ({ id: `${employeeId}-${date}`, employeeId, date, status: 'present', ...extra });
const leave = (employeeId: string, startDate: string, endDate: string, status = 'approved'): LeaveRequest => ({ id: `${employeeId}-l`, employeeId, startDate, endDate, status });

describe.each(['UTC', 'Asia/Kolkata', 'America/New_York'])('in %s', (zone) => {
  inZone(zone);
  // Records are made inside the test, once the device zone is set.
  it.each([
    ['09:30 with a stored present', () => rec('e', '2026-12-17', { checkInAt: local('2026-12-17', '09:30') }), 'Present'],
    ['09:31 with a stored present', () => rec('e', '2026-12-17', { checkInAt: local('2026-12-17', '09:31') }), 'Late'],
    ['a stored late', () => rec('e', '2026-12-17', { status: 'late' }), 'Late'],
    ['a stored absent', () => rec('e', '2026-12-17', { status: 'ABSENT', checkInAt: local('2026-12-17', '08:00') }), 'Absent'],
    ['a stored leave', () => rec('e', '2026-12-17', { status: 'leave' }), 'On Leave'],
    ['a stored on_leave', () => rec('e', '2026-12-17', { status: 'on_leave' }), 'On Leave'],
  ])('%s is %s', (_name, record, status) => expect(dayStatus(record(), [], '2026-12-17')).toBe(status));
});

it('without a record, approved leave covering the day is On Leave and pending leave is Absent', () => {
  expect(dayStatus(undefined, [leave('e', '2026-12-16', '2026-12-18')], '2026-12-17')).toBe('On Leave');
  expect(dayStatus(undefined, [leave('e', '2026-12-16', '2026-12-18', 'pending')], '2026-12-17')).toBe('Absent');
  expect(dayStatus(undefined, [leave('e', '2026-12-18', '2026-12-18')], '2026-12-17')).toBe('Absent');
});

it('a period stops at today and after 62 days; an end before the start is the start', () => {
  expect(periodDays('2026-01-01', '2026-04-10', '2026-12-17')).toHaveLength(62);
  expect(periodDays('2026-12-10', '2026-12-31', '2026-12-17')).toHaveLength(8);
  expect(periodDays('2026-12-10', '2026-12-01', '2026-12-17')).toEqual(['2026-12-10']);
});

it('date labels fall on every k-th day and the last', () => {
  const marks = trendLabelled(13);
  expect(marks.flatMap((m, i) => (m ? [i + 1] : []))).toEqual([1, 4, 7, 10, 13]);
  expect(trendLabelled(14).flatMap((m, i) => (m ? [i + 1] : []))).toEqual([1, 4, 7, 10, 13, 14]);
});

it('departments: 4 employees over 5 days with 15 present-or-late days is 75%; the terminated are left out', () => {
  const staff: Employee[] = ['a', 'b', 'c', 'd'].map((id) => ({ id, departmentName: 'Ops' }));
  staff.push({ id: 'x', departmentName: 'Ops', status: 'terminated' }, { id: 'y' });
  const days = ['2026-12-14', '2026-12-15', '2026-12-16', '2026-12-17', '2026-12-18'];
  const records = [...days.flatMap((d) => ['a', 'b', 'c'].map((e) => rec(e, d)))];
  expect(departmentRows(staff, records, [], days)).toEqual([{ name: 'Ops', total: 4, presentPercent: 75 }, { name: 'Unassigned', total: 1, presentPercent: 0 }]);
  const matrix = attendanceMatrix(staff, records, [leave('d', '2026-12-14', '2026-12-14')], days);
  expect(matrix[0]!.counts).toEqual({ Present: 3, Late: 0, Absent: 1, 'On Leave': 1 });
});
