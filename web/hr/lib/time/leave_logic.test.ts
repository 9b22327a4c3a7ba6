import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { LeaveRequest } from '../../types';
import { coveredDays, dayMarks, leaveDayCount, leaveLook, leaveSummary, policyFacts, quotaCell, requestedText, sixWeeks } from './leave_logic';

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

const req = (id: string, startDate: string, endDate: string, status: string, days?: number): LeaveRequest => ({ id, startDate, endDate, status, days });

describe.each(['UTC', 'Europe/Berlin', 'America/New_York', 'Asia/Kolkata'])('in %s', (zone) => {
  inZone(zone);

  it.each([
    ['2026-03-27', '2026-03-30', 4], // a weekend and the European clock change
    ['2026-03-07', '2026-03-09', 3], // the American clock change
    ['2026-12-30', '2027-01-02', 4], // a year end
    ['2026-05-05', '2026-05-05', 1],
    ['2026-05-05', '2026-05-04', 0],
    ['', '2026-05-04', 0],
  ])('%s to %s counts %i days', (from, to, n) => expect(leaveDayCount(from, to)).toBe(n));
});

it('requested text and the refusal of a backwards range', () => {
  expect(requestedText('2026-05-05', '2026-05-05')).toEqual({ ok: true, text: '1 day requested.' });
  expect(requestedText('2026-05-05', '2026-05-07')).toEqual({ ok: true, text: '3 days requested.' });
  expect(requestedText('2026-05-05', '2026-05-04')).toEqual({ ok: false, text: 'End date must be on or after the start date.' });
  expect(requestedText('2026-05-05', '')).toBeNull();
});

it('upcoming approved leave moves to the history once it ended yesterday', () => {
  const own = [req('a', '2026-12-15', '2026-12-16', 'approved'), req('b', '2026-12-17', '2026-12-18', 'approved'), req('c', '2026-12-20', '2026-12-20', 'manager_approved')];
  const s = leaveSummary([{ id: 'x', entitled: 20, used: 6, remaining: 14 }], own, '2026-12-17');
  expect(s.upcoming.map((r) => r.id)).toEqual(['b']);
  expect(s.history.map((r) => r.id)).toEqual(['c', 'a']);
  expect([s.pending, s.total, s.upcomingDays]).toEqual([1, 3, 2]);
  expect(s.rings).toEqual({ available: 70, used: 30, pending: (1 / 3) * 100, upcoming: 10 });
  expect(leaveSummary([], [], '2026-12-17').rings).toEqual({ available: 0, used: 0, pending: 0, upcoming: 0 });
  expect(leaveSummary([], own, '2026-12-19').upcoming).toEqual([]);
});

it('marks the shown month: approved over pending over other events', () => {
  const days = sixWeeks(2026, 12);
  expect([days[0], days[41], days.length]).toEqual(['2026-11-29', '2027-01-09', 42]);
  const marks = dayMarks(days, '2026-12', [req('a', '2026-12-30', '2027-01-02', 'approved'), req('b', '2026-12-29', '2026-12-30', 'pending')], [{ id: 'h', name: 'Xmas', date: '2026-12-25' }], []);
  expect([marks.get('2026-12-30'), marks.get('2026-12-29'), marks.get('2026-12-25'), marks.get('2026-12-24')]).toEqual(['approved', 'pending', 'other', null]);
  expect(marks.has('2027-01-01')).toBe(false);
  expect(coveredDays(req('x', '2026-01-01', '2026-12-31', 'approved'))).toHaveLength(62);
});

it.each([
  ['Sick leave', 'lt-1', 'sick'], ['Annual leave', 'lt-1', 'vacation'], ['Work from home', 'x', 'remote'], ['Casual', 'x', 'casual'],
  ['Errand', 'x', 'personal'], ['Bereavement', 'ab', 'generic3'], ['Bereavement', 'a', 'generic1'],
])('%s looks %s', (name, id, look) => expect(leaveLook(name, id)).toBe(look));

it('policy facts and quota cells', () => {
  expect(policyFacts({ id: 't', name: 'Annual', code: 'AL', annualQuota: 12, quotaPeriod: 'year', accrual: 'half_yearly', isPaid: true, carryForward: 5, maxConsecutiveDays: 10, encashable: true, encashmentCap: 4 })).toEqual({
    quota: '12 days / year', line: 'AL · Paid leave · half yearly accrual · carries up to 5d · max 10d/request · encashable (≤4d)',
  });
  expect(policyFacts({ id: 't', name: 'Unpaid', annualQuota: null, isPaid: false, accrual: 'upfront' })).toEqual({ quota: 'As per policy', line: 'Unpaid leave' });
  expect(quotaCell({ id: 't', name: 'A', annualQuota: 12, quotaPeriod: 'year', accrual: 'half_yearly' })).toBe('12/yr · half yearly');
  expect(quotaCell({ id: 't', name: 'A', annualQuota: 1, quotaPeriod: 'month', accrual: 'monthly' })).toBe('1/mo');
  expect(quotaCell({ id: 't', name: 'A' })).toBe('—');
});
