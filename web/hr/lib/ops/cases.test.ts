import { describe, expect, it } from 'vitest';
import type { HrCase } from '../../types';
import { NO_CASE_FILTERS, caseCounters, casesByType, recentCaseActivity, caseStatusLabel, caseTypeLabel, daysNote, expectedResolution, filterCases, isOverdue, onTab } from './cases';

const MIN = 60_000;
const DAY = 86_400_000;
const NOW = Date.parse('2026-03-20T12:00:00Z');
const kase = (over: Partial<HrCase> = {}): HrCase => ({
  id: 'c1', caseRef: 'ER-2026-0001', type: 'grievance', subject: 'Noise', description: 'Too loud', priority: 'medium', status: 'open', isAnonymous: false,
  createdAt: new Date(NOW - DAY).toISOString(), ...over,
});

describe('labels', () => {
  it.each([
    [{ status: 'action_required' }, 'In Progress'],
    [{ status: 'under_investigation' }, 'Under Investigation'],
    [{ status: 'resolved', resolution: { outcome: 'dismissed' } }, 'Dismissed'],
    [{ status: 'resolved', resolution: { outcome: 'upheld' } }, 'Resolved'],
    [{ status: 'on_hold' }, 'on hold'],
  ])('%j reads %s', (over, label) => {
    expect(caseStatusLabel(kase(over))).toBe(label);
  });
  it.each([['policy_violation', 'Policy violation'], [null, 'General'], ['grievance', 'Grievance']])('type %s reads %s', (type, label) => {
    expect(caseTypeLabel(type)).toBe(label);
  });
});

describe('overdue and expected resolution', () => {
  it.each([
    ['14 days and 1 minute, open', 14 * DAY + MIN, 'open', true, '(0 days left)'],
    ['14 days less 1 minute', 14 * DAY - MIN, 'open', false, '(1 days left)'],
    ['15 days and 1 minute', 15 * DAY + MIN, 'under_investigation', true, '(1 days overdue)'],
    ['14 days and 1 minute, resolved', 14 * DAY + MIN, 'resolved', false, '(0 days left)'],
  ])('%s', (_n, age, status, overdue, note) => {
    const c = kase({ status, createdAt: new Date(NOW - age).toISOString() });
    expect(isOverdue(c, NOW)).toBe(overdue);
    expect(daysNote(expectedResolution(c, NOW).daysLeft!)).toBe(note);
  });
});

describe('tabs', () => {
  const me = 'emp-me';
  const cases = {
    aboutMe: kase({ id: 'about', employee: { id: me, firstName: 'M', lastName: 'E' }, reporter: { id: 'other', firstName: 'O', lastName: 'T' } }),
    anonymousMine: kase({ id: 'anon', isAnonymous: true, employee: { id: me, firstName: 'M', lastName: 'E' } }),
    raised: kase({ id: 'raised', reporter: { id: me, firstName: 'M', lastName: 'E' }, employee: { id: 'x', firstName: 'X', lastName: 'Y' } }),
    assigned: kase({ id: 'assigned', assigneeEmployeeId: me }),
  };
  it.each([
    ['mine', ['about', 'anon', 'raised']],
    ['raised', ['anon', 'raised']],
    ['assigned', ['assigned']],
    ['all', ['about', 'anon', 'raised', 'assigned']],
  ] as const)('%s', (tab, ids) => {
    expect(Object.values(cases).filter((c) => onTab(c, tab, me)).map((c) => c.id)).toEqual(ids);
  });
});

it('filters, search and counters', () => {
  const rows = [
    kase({ id: 'a', isAnonymous: true, priority: 'high', createdAt: new Date(NOW - 20 * DAY).toISOString() }),
    kase({ id: 'b', subject: 'Unpaid overtime', status: 'resolved', resolution: { outcome: 'dismissed' }, reporter: { id: 'r', firstName: 'Rita', lastName: 'Rao' } }),
    kase({ id: 'c', type: null, status: 'action_required', createdAt: new Date(NOW - 2 * DAY).toISOString() }),
  ];
  const ids = (f: Partial<typeof NO_CASE_FILTERS>) => filterCases(rows, { ...NO_CASE_FILTERS, ...f }, NOW).map((c) => c.id);
  expect(ids({})).toEqual(['b', 'c', 'a']);
  expect(ids({ anonymity: 'anonymous' })).toEqual(['a']);
  expect(ids({ anonymity: 'named', type: 'general' })).toEqual(['c']);
  expect(ids({ search: 'rita' })).toEqual(['b']);
  expect(ids({ search: 'OVERTIME', days: 7 })).toEqual(['b']);
  expect(caseCounters(rows, NOW)).toMatchObject({ total: 3, open: 1, investigating: 1, resolved: 1, resolvedShare: 33, overdue: 1 });
});

it('reports: types by size and the five newest events', () => {
  const at = (d: number) => new Date(NOW - d * DAY).toISOString();
  const rows = [
    kase({ id: '1', caseRef: 'R1', type: 'general', createdAt: at(9), isAnonymous: true }),
    kase({ id: '2', caseRef: 'R2', type: 'general', createdAt: at(8), reporter: { id: 'r', firstName: 'Rita', lastName: 'Rao' } }),
    kase({ id: '3', caseRef: 'R3', type: 'grievance', createdAt: at(7), status: 'resolved', resolvedAt: at(1), resolution: { outcome: 'dismissed' } }),
  ];
  expect(casesByType(rows)).toEqual([{ type: 'general', count: 2, share: 67 }, { type: 'grievance', count: 1, share: 33 }]);
  expect(recentCaseActivity(rows).map((e) => e.text)).toEqual(['HR marked R3 dismissed', 'Anonymous raised case R3', 'Rita Rao raised case R2', 'Anonymous raised case R1']);
});
