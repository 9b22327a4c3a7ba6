import { describe, expect, it } from 'vitest';
import type { ProbationRecord, ProbationReview } from '../../types';
import { decisionBody, overdueReviews, probationEnd, probationName, reviewBody, startBody } from './probation';

const NOW = '2026-12-18T10:00:00Z';
const review = (dueAt: string, completedAt: string | null = null): ProbationReview => ({ id: dueAt, kind: 'x', dueAt, completedAt });
const record = (extra: Partial<ProbationRecord>): ProbationRecord => ({ id: 'p', employeeId: 'emp-9', startDate: '2026-10-01', endDate: '2026-12-30', durationDays: 90, status: 'active', ...extra });

describe('overdue reviews', () => {
  it.each<[string, ProbationReview[], number]>([
    ['two past-due open reviews', [review('2026-11-01T00:00:00.000Z'), review('2026-12-01T00:00:00.000Z'), review('2026-12-30T00:00:00.000Z')], 2],
    ['a late review once completed does not count', [review('2026-11-01T00:00:00.000Z', '2026-11-20T09:00:00Z'), review('2026-12-01T00:00:00.000Z')], 1],
    ['due later today is not yet overdue', [review('2026-12-18T12:00:00.000Z')], 0],
    ['a due time that cannot be read is not overdue', [review('soon')], 0],
    ['no reviews', [], 0],
  ])('%s', (_name, reviews, n) => {
    expect(overdueReviews(record({ reviews }), NOW)).toBe(n);
  });

  it('a closed record has none: its reviews can no longer be completed', () => {
    const reviews = [review('2026-11-01T00:00:00.000Z')];
    expect(overdueReviews(record({ reviews, status: 'extended' }), NOW)).toBe(1);
    expect(overdueReviews(record({ reviews, status: 'confirmed' }), NOW)).toBe(0);
  });
});

describe('names and ends', () => {
  it.each<[string, Partial<ProbationRecord>, string, string]>([
    ['names and the planned end', { employee: { firstName: 'Mike', lastName: 'Member' } }, 'Mike Member', '2026-12-30'],
    ['the employee id without names; an extended end replaces the end', { employee: null, extendedEndDate: '2027-01-29' }, 'emp-9', '2027-01-29'],
  ])('%s', (_name, extra, name, end) => {
    expect(probationName(record(extra))).toBe(name);
    expect(probationEnd(record(extra))).toBe(end);
  });
});

describe('bodies', () => {
  it.each<[string, [string, string, string], Record<string, unknown>]>([
    ['a confirmation carries no days', ['confirmed', '45', ''], { decision: 'confirmed' }],
    ['an extension with typed days', ['extended', '45', ' Needs more time '], { decision: 'extended', extensionDays: 45, reason: 'Needs more time' }],
    ['an extension with the days cleared sends 30', ['extended', '', ''], { decision: 'extended', extensionDays: 30 }],
    ['an extension of zero or below sends 30', ['extended', '-4', ''], { decision: 'extended', extensionDays: 30 }],
    ['an extension that is not a number sends 30', ['extended', 'abc', ''], { decision: 'extended', extensionDays: 30 }],
  ])('decision: %s', (_name, [decision, days, reason], body) => {
    expect(decisionBody(decision, days, reason)).toEqual(body);
  });

  it.each<[string, [string, string], Record<string, unknown>]>([
    ['rating as a number with the comments', ['4', 'Solid'], { rating: 4, comments: 'Solid' }],
    ['both empty: an empty body', ['', '  '], {}],
  ])('review: %s', (_name, [rating, comments], body) => {
    expect(reviewBody(rating, comments)).toEqual(body);
  });

  it.each<[string, Record<string, string>, Record<string, unknown>]>([
    ['every field', { employeeId: 'e1', startDate: '2027-01-04', durationDays: '60', reviewerEmployeeId: 'e2' }, { employeeId: 'e1', startDate: '2027-01-04', durationDays: 60, reviewerEmployeeId: 'e2' }],
    ['a duration that is not a number and the default reviewer are left out', { employeeId: 'e1', startDate: '', durationDays: 'ninety', reviewerEmployeeId: '' }, { employeeId: 'e1' }],
  ])('start: %s', (_name, form, body) => {
    expect(startBody(form as Parameters<typeof startBody>[0])).toEqual(body);
  });
});
