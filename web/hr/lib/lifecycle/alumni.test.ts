import { describe, expect, it } from 'vitest';
import type { AlumniProfile } from '../../types';
import { alumniCounters, alumniMatches, alumniStatus, byExitDate, employmentPeriod, exitTypeLabel, exitTypesOf, inAlumniTab, mayChangeEligibility, tenureText } from './alumni';

const alum = (extra: Partial<AlumniProfile>): AlumniProfile => ({ id: Math.random().toString(36), eligibleForRehire: true, status: 'active', ...extra });

it.each<[number | null | undefined, string]>([
  [400, '1y 1m'],
  [29, '29d'],
  [30, '1m'],
  [365, '1y 0m'],
  [0, '0d'],
  [null, '—'],
  [undefined, '—'],
])('tenure of %s days reads %s', (days, text) => {
  expect(tenureText(days)).toBe(text);
});

it.each<[string, string | null | undefined, number | null | undefined, string]>([
  ['from the exit date back by the tenure', '2026-12-18', 400, 'Nov 2025 – Dec 2026'],
  ['an exit date written as an instant', '2026-03-01T00:00:00Z', 29, 'Jan 2026 – Mar 2026'],
  ['no tenure', '2026-12-18', null, '—'],
  ['no exit date', null, 400, '—'],
  ['an exit date that cannot be read', '2026-02-30', 10, '—'],
])('employment period: %s', (_name, exit, days, text) => {
  expect(employmentPeriod(exit, days)).toBe(text);
});

describe('counters and tabs', () => {
  const list = [
    alum({ tenureDays: 365 }),
    alum({ tenureDays: 730, eligibleForRehire: false }),
    // Archived but still marked eligible: neither eligible nor not eligible, yet among all alumni.
    alum({ status: 'archived', tenureDays: null }),
    alum({ status: 'rehired', eligibleForRehire: false }),
  ];

  it('counts only active records as eligible or not, and averages the known tenures', () => {
    expect(alumniCounters(list)).toEqual({ total: 4, eligible: 1, notEligible: 1, eligiblePct: 25, notEligiblePct: 25, averageTenure: '1.5 yrs' });
    expect(alumniCounters([])).toMatchObject({ total: 0, eligiblePct: 0, notEligiblePct: 0, averageTenure: '—' });
  });

  it.each<[Parameters<typeof inAlumniTab>[1], number]>([['all', 4], ['eligible', 1], ['not_eligible', 1]])('tab %s lists %i', (tab, n) => {
    expect(list.filter((a) => inAlumniTab(a, tab))).toHaveLength(n);
  });

  it.each<[string, Partial<AlumniProfile>, boolean, boolean, boolean]>([
    ['a manager on an active record', {}, true, false, true],
    ['not while a save runs', {}, true, true, false],
    ['not on an archived record', { status: 'archived' }, true, false, false],
    ['not without the manage right', {}, false, false, false],
  ])('eligibility switch: %s', (_name, extra, manage, saving, may) => {
    expect(mayChangeEligibility(alum(extra), manage, saving)).toBe(may);
  });
});

it('status labels', () => {
  expect([alum({}), alum({ eligibleForRehire: false }), alum({ status: 'rehired' }), alum({ status: 'archived', eligibleForRehire: false })].map((a) => alumniStatus(a).label))
    .toEqual(['Eligible', 'Not Eligible', 'Rehired', 'Archived']);
});

it('exit types: distinct, sorted, labelled; an empty one reads Exit', () => {
  const list = [alum({ exitType: 'resignation' }), alum({ exitType: 'contract_end' }), alum({ exitType: 'resignation' }), alum({})];
  expect(exitTypesOf(list)).toEqual(['', 'contract_end', 'resignation']);
  expect(exitTypesOf(list).map(exitTypeLabel)).toEqual(['Exit', 'Contract End', 'Resignation']);
});

it('search reads name, e-mail (personal when there is no work one), department and designation', () => {
  const a = alum({ employee: { firstName: 'Ana', lastName: 'Ruiz', workEmail: null, personalEmail: 'ana@home.test' }, departmentName: 'Finance', designationName: 'Analyst' });
  expect(['ruiz', 'HOME.TEST', 'financ', 'analyst', ''].map((q) => alumniMatches(a, q))).toEqual([true, true, true, true, true]);
  expect(alumniMatches(a, 'sales')).toBe(false);
});

it('exit dates sort as text, a missing one as empty', () => {
  const list = [alum({ id: 'b', exitDate: '2026-05-01' }), alum({ id: 'none' }), alum({ id: 'a', exitDate: '2026-11-01' })];
  expect(byExitDate(list, false).map((a) => a.id)).toEqual(['a', 'b', 'none']);
  expect(byExitDate(list, true).map((a) => a.id)).toEqual(['none', 'b', 'a']);
});
