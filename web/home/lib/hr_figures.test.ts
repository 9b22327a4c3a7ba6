import type { LeaveRequest, ReviewCycle } from '../../hr';
import { approvalRows, attendanceByDay, currentCycle, headcountOf, isOnLeaveOn, reviewCounts } from './hr_figures';

const leave = (id: string, status: string, startDate = '2026-12-16', endDate = startDate): LeaveRequest => ({ id, status, startDate, endDate, employeeName: 'Ada' });

describe('HR dashboard figures', () => {
  it('shows "Awaiting HR" for a manager-approved request and fills up with corrections', () => {
    const rows = approvalRows(
      [leave('aaaa-bbbb-cc1d', 'manager_approved', '2026-12-20', '2026-12-22'), leave('x-9', 'approved')],
      [{ id: 'corr-00ab', date: '2026-12-15', status: 'pending', employeeName: 'Bo' }, { id: 'c2', date: '2026-12-14', status: 'approved' }],
    );
    expect(rows).toEqual([
      { ref: 'LV-CC1D', type: 'Leave', employee: 'Ada', dates: '2026-12-20 – 2026-12-22', status: 'Awaiting HR' },
      { ref: 'AC-00AB', type: 'Attendance Correction', employee: 'Bo', dates: '2026-12-15', status: 'Pending' },
    ]);
  });

  it.each<[string, ReviewCycle[], string | null]>([
    ['the active cycle that ends last', [{ id: 'a', name: 'A', status: 'active', endDate: '2026-06-30' }, { id: 'b', name: 'B', status: 'active', endDate: '2026-12-31' }], 'B'],
    ['else the latest not closed', [{ id: 'a', name: 'A', status: 'closed', endDate: '2026-12-31' }, { id: 'b', name: 'B', status: 'draft', endDate: '2026-10-01' }], 'B'],
    ['none', [{ id: 'a', name: 'A', status: 'closed' }], null],
  ])('review cycle: %s', (_name, cycles, want) => expect(currentCycle(cycles)?.name ?? null).toBe(want));

  it('counts reviews as completed, submitted and pending', () => {
    expect(reviewCounts([{ id: '1', status: 'acknowledged' }, { id: '2', status: 'submitted' }, { id: '3', status: 'draft' }, { id: '4', status: 'in_progress' }])).toEqual({ completed: 1, submitted: 1, pending: 2 });
  });

  it('takes the headcount from the overview, else analytics, else the list', () => {
    expect(headcountOf({ totalEmployees: 9 }, { headcount: 5 }, [])).toBe(9);
    expect(headcountOf(undefined, { headcount: 5 }, [])).toBe(5);
    expect(headcountOf(undefined, undefined, [{ id: 'e' }])).toBe(1);
  });

  it('is on leave on a day inside an approved range only', () => {
    expect(isOnLeaveOn(leave('1', 'approved', '2026-12-15', '2026-12-17'), '2026-12-16')).toBe(true);
    expect(isOnLeaveOn(leave('1', 'pending', '2026-12-15', '2026-12-17'), '2026-12-16')).toBe(false);
  });

  it('counts attendance by day as a share of the headcount', () => {
    const now = new Date(2026, 11, 16, 12);
    const days = attendanceByDay(
      [
        { id: '1', employeeId: 'e1', date: '2026-12-16', checkInAt: '2026-12-16T09:00:00Z' },
        { id: '2', employeeId: 'e2', date: '2026-12-16', status: 'wfh' },
        { id: '3', employeeId: 'e3', date: '2026-12-16', status: 'absent' },
        { id: '4', employeeId: 'e1', date: '2026-12-15', status: 'late' },
      ],
      4,
      now,
    );
    expect(days).toHaveLength(7);
    expect(days.at(-1)).toMatchObject({ day: '2026-12-16', percent: 50 });
    expect(days.at(-2)).toMatchObject({ day: '2026-12-15', percent: 25 });
  });
});
