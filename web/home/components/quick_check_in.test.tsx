import { render, screen } from '@testing-library/react';
import type { AttendanceRecord } from '../../hr';
import { QuickCheckInView, type QuickCheckInViewProps } from './quick_check_in';

const base: QuickCheckInViewProps = {
  record: null,
  state: 'ready',
  mayCheckIn: true,
  mayCheckOut: true,
  busy: null,
  error: null,
  onCheckIn: () => {},
  onCheckOut: () => {},
  onPresence: () => {},
};
const day = (over: Partial<AttendanceRecord>): AttendanceRecord => ({ id: 'a1', employeeId: 'e1', date: '2026-12-16', status: 'present', ...over });
const buttons = () => screen.queryAllByRole('button').map((b) => b.textContent);

describe('Quick Check In', () => {
  it.each<[string, Partial<QuickCheckInViewProps>, string[]]>([
    ['before checking in: only "Check in"', {}, ['Check in']],
    ['without the check-in permission: nothing to press', { mayCheckIn: false }, []],
    ['checked in: "Check out" and the presence buttons', { record: day({ checkInAt: '2026-12-16T09:00:00Z' }) }, ['Check out', 'Lunch', 'Tea break', 'Out of office']],
    ['checking in: the button says so', { busy: 'in' }, ['Checking in…']],
    ['checked out: done for today', { record: day({ checkInAt: '2026-12-16T09:00:00Z', checkOutAt: '2026-12-16T17:00:00Z' }) }, []],
  ])('%s', (_name, props, want) => {
    render(<QuickCheckInView {...base} {...props} />);
    expect(buttons()).toEqual(want);
  });

  it('shows the presence label as the status while on a break, and pressing it again clears it', () => {
    const choices: Array<string | null> = [];
    render(<QuickCheckInView {...base} record={day({ checkInAt: '2026-12-16T09:00:00Z', presenceStatus: 'lunch' })} onPresence={(s) => choices.push(s)} />);
    expect(screen.getByText('Lunch', { selector: 'span' })).toBeTruthy();
    screen.getByRole('button', { name: 'Lunch' }).click();
    screen.getByRole('button', { name: 'Tea break' }).click();
    expect(choices).toEqual([null, 'tea_break']);
  });

  it('shows a failure inline', () => {
    render(<QuickCheckInView {...base} error="Couldn't check in — please try again." />);
    expect(screen.getByRole('alert').textContent).toBe("Couldn't check in — please try again.");
  });
});
