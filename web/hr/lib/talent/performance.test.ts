import { describe, expect, it } from 'vitest';
import type { PerformanceReview, ReviewCycle } from '../../types';
import {
  clampProgress, cycleMenuActions, cycleRing, cycleRow, cycleTimeLeft, cycleToday, currentCycle, mayAcknowledge, mayRecommend, maySubmitReview, objectivesDone,
  parseKeyResults, recommendBody, reviewBody, reviewCycleStatusLabel, reviewFigures, shownCycleRows, emptyReviewForm,
} from './performance';

const cycle = (status: string, startDate?: string | null, endDate?: string | null, extra: Partial<ReviewCycle> = {}): ReviewCycle => ({ id: 'c1', name: 'H1', status, startDate, endDate, ...extra });
const review = (status: string, extra: Partial<PerformanceReview> = {}): PerformanceReview => ({ id: Math.random().toString(36), cycle: { id: 'c1', name: 'H1' }, status, ...extra });

describe('displayed cycle status', () => {
  const TODAY = '2026-12-18';
  it.each([
    ['archived', '2026-01-01', '2026-02-01', 'Archived'],
    ['ARCHIVED', null, null, 'Archived'],
    ['closed', '2027-01-01', null, 'Completed'],
    ['completed', null, null, 'Completed'],
    ['draft', '2025-01-01', '2025-02-01', 'Draft'],
    ['active', '2026-01-01', '2026-12-17', 'Completed'],
    ['active', '2026-01-01', '2026-12-18', 'In Progress'],
    ['active', '2026-12-19', '2027-01-31', 'Upcoming'],
    ['active', '2026-12-18', null, 'In Progress'],
    ['active', null, null, 'In Progress'],
  ])('%s from %s to %s reads %s', (status, start, end, label) => {
    expect(reviewCycleStatusLabel(cycle(status, start, end), TODAY)).toBe(label);
  });

  // The cycles' today is the UTC date: a member east or west of Greenwich sees the same label at the day boundary.
  it.each([
    ['UTC', '2026-12-18T23:59:59Z', 'In Progress'],
    ['Asia/Kolkata', '2026-12-18T23:59:59Z', 'In Progress'],
    ['America/Los_Angeles', '2026-12-19T00:00:00Z', 'Completed'],
    ['Pacific/Kiritimati', '2026-12-18T00:00:00Z', 'In Progress'],
    ['Pacific/Pago_Pago', '2026-12-19T00:00:01Z', 'Completed'],
  ])('in %s at %s a cycle ending on the 18th reads %s', (zone, instant, label) => {
    const before = process.env.TZ;
    process.env.TZ = zone;
    try {
      expect(reviewCycleStatusLabel(cycle('active', '2026-12-01', '2026-12-18'), cycleToday(instant))).toBe(label);
    } finally {
      process.env.TZ = before;
    }
  });

  it('an active cycle starting tomorrow may be activated again; started yesterday it offers Close', () => {
    expect(cycleMenuActions(reviewCycleStatusLabel(cycle('active', '2026-12-19'), '2026-12-18'))).toEqual(['Activate', 'Archive']);
    expect(cycleMenuActions(reviewCycleStatusLabel(cycle('active', '2026-12-17'), '2026-12-18'))).toEqual(['Close', 'Archive']);
    expect(cycleMenuActions('Archived')).toEqual([]);
  });
});

describe('cycle rows and figures', () => {
  it('a cycle without dates reads "No period set" and "—"; progress counts submitted and acknowledged reviews', () => {
    const reviews = [review('submitted'), review('acknowledged'), review('pending'), review('pending', { cycle: { id: 'c2' } })];
    const row = cycleRow(cycle('draft'), reviews, '2026-12-18');
    expect(row).toMatchObject({ description: 'No period set', period: '—', participants: 3, progress: 67, status: 'Draft' });
    expect(cycleRow(cycle('draft'), [], '2026-12-18').progress).toBe(0);
    expect(cycleRow(cycle('active', '2026-03-05', null), [], '2026-12-18')).toMatchObject({ description: '05 Mar 2026 review cycle', period: '05 Mar 2026 – —' });
  });

  it('10 employees and a cycle of 4 reviews (1 acknowledged, 2 submitted): 20% in progress, 7 not started (70%)', () => {
    const reviews = [review('acknowledged'), review('submitted'), review('submitted'), review('pending')];
    expect(cycleRing(cycle('active'), reviews, 10)).toEqual({ total: 10, completed: 1, inProgress: 2, notStarted: 7, pct: { completed: 10, inProgress: 20, notStarted: 70 } });
    // More reviews than employees: the reviews are the whole.
    expect(cycleRing(cycle('active'), reviews, 2).total).toBe(4);
  });

  it('figures share out over all reviews and read 0% without any', () => {
    expect(reviewFigures([review('submitted'), review('pending'), review('pending')])).toMatchObject({ total: 3, inProgress: { count: 1, pct: 33 }, pending: { count: 2, pct: 67 }, completed: { pct: 0 } });
    expect(reviewFigures([]).pending.pct).toBe(0);
  });

  it('the current cycle is the first in progress, else the first upcoming, else the first', () => {
    const a = cycle('closed', null, null, { id: 'a' });
    const b = cycle('active', '2027-01-01', null, { id: 'b' });
    const c = cycle('active', '2026-01-01', null, { id: 'c' });
    expect(currentCycle([a, b, c], '2026-12-18')?.id).toBe('c');
    expect(currentCycle([a, b], '2026-12-18')?.id).toBe('b');
    expect(currentCycle([a], '2026-12-18')?.id).toBe('a');
    expect(currentCycle([], '2026-12-18')).toBeNull();
  });

  it.each([
    ['2026-12-20', '2 days remaining'],
    ['2026-12-18', 'Ends today'],
    ['2026-12-17', 'Ended'],
    [null, null],
  ])('a cycle ending %s: %s', (end, text) => {
    expect(cycleTimeLeft(end, '2026-12-18')).toBe(text);
  });

  it('tabs, search and sort', () => {
    const rows = [cycle('draft', '2026-01-01', null, { id: '1', name: 'Beta' }), cycle('active', '2026-06-01', null, { id: '2', name: 'alpha' }), cycle('archived', null, null, { id: '3', name: 'Gamma' })]
      .map((c) => cycleRow(c, [], '2026-12-18'));
    expect(shownCycleRows(rows, 'All Cycles', '', 'Latest').map((r) => r.cycle.id)).toEqual(['2', '1', '3']);
    expect(shownCycleRows(rows, 'All Cycles', '', 'Oldest').map((r) => r.cycle.id)).toEqual(['3', '1', '2']);
    expect(shownCycleRows(rows, 'All Cycles', '', 'Name A–Z').map((r) => r.cycle.id)).toEqual(['2', '1', '3']);
    expect(shownCycleRows(rows, 'Draft', '', 'Latest').map((r) => r.cycle.id)).toEqual(['1']);
    expect(shownCycleRows(rows, 'All Cycles', 'JAN 2026', 'Latest').map((r) => r.cycle.id)).toEqual(['1']);
    expect(shownCycleRows(rows, 'All Cycles', 'ALPHA', 'Latest').map((r) => r.cycle.id)).toEqual(['2']);
  });
});

describe('who may act on a review', () => {
  const me = { userId: 'u-mona', employeeId: 'e-mona' };
  it.each([
    ['reviewer by user id', review('pending', { reviewerId: 'u-mona' }), false, true],
    ['reviewer by employee id', review('pending', { reviewerId: 'e-mona' }), false, true],
    ['peer nominee', review('pending', { type: 'peer', reviewerEmployee: { id: 'e-mona' } }), false, true],
    ['someone else’s review', review('pending', { reviewerId: 'u-other' }), false, false],
    ['a manager on any review', review('pending', { reviewerId: 'u-other' }), true, true],
    ['a submitted review', review('submitted', { reviewerId: 'u-mona' }), true, false],
    ['a cancelled review', review('cancelled', { reviewerId: 'u-mona' }), true, false],
  ])('%s: Submit review %s', (_label, r, manager, expected) => {
    expect(maySubmitReview(r, me, manager)).toBe(expected);
  });

  it('only the reviewed employee acknowledges, and only a submitted review', () => {
    expect(mayAcknowledge(review('submitted', { employee: { id: 'e-mona' } }), me)).toBe(true);
    expect(mayAcknowledge(review('pending', { employee: { id: 'e-mona' } }), me)).toBe(false);
    expect(mayAcknowledge(review('submitted', { employee: { id: 'e-mike' } }), me)).toBe(false);
    expect(mayAcknowledge(review('submitted', { employee: { id: 'e-mona' } }), { userId: 'u', employeeId: null })).toBe(false);
  });

  it('one recommendation per finished review, by managers, never on their own', () => {
    expect(mayRecommend(review('submitted'), true, me)).toBe(true);
    expect(mayRecommend(review('acknowledged'), true, me)).toBe(true);
    expect(mayRecommend(review('acknowledged', { recommendation: 'increment' }), true, me)).toBe(false);
    expect(mayRecommend(review('pending'), true, me)).toBe(false);
    expect(mayRecommend(review('submitted'), false, me)).toBe(false);
    expect(mayRecommend(review('submitted', { employee: { id: 'e-mona' } }), true, me)).toBe(false);
  });
});

describe('bodies', () => {
  it('a review sends the whole form: an unset rating as null and empty texts as null', () => {
    expect(reviewBody({ ...emptyReviewForm(), ratings: { quality: 4 }, strengths: ' Calm ', comments: '  ' })).toEqual({
      overallRating: null, ratings: { quality: 4 }, strengths: 'Calm', improvements: null, comments: null,
    });
  });

  it.each([
    ['Ship v2 | 1 | release', [{ title: 'Ship v2', targetValue: 1, unit: 'release' }]],
    ['Ship v2', [{ title: 'Ship v2' }]],
    ['  NPS |  40 \n\n | 3 | x\nDocs | lots', [{ title: 'NPS', targetValue: 40 }, { title: 'Docs' }]],
  ])('OKR lines %j', (text, expected) => {
    expect(parseKeyResults(text)).toEqual(expected);
  });

  it.each([[130, 100], [-5, 0], [42.4, 42], [null, 0], [Number.NaN, 0]])('progress %s shows %s', (p, shown) => {
    expect(clampProgress(p)).toBe(shown);
  });

  it.each([
    [{ recommendation: 'increment', ctc: '1200000', effectiveDate: '2027-04-01', objectives: '', note: '' }, { ok: true, body: { recommendation: 'increment', proposedSalary: { ctc: 1200000, currency: 'INR' }, effectiveDate: '2027-04-01' } }],
    [{ recommendation: 'promotion', ctc: '0', effectiveDate: '', objectives: '', note: '' }, { ok: false, error: 'Proposed CTC must be above 0.' }],
    [{ recommendation: 'promotion', ctc: 'abc', effectiveDate: '', objectives: '', note: '' }, { ok: false, error: 'Proposed CTC must be above 0.' }],
    [{ recommendation: 'pip', ctc: '', effectiveDate: '', objectives: ' Tests \n\n Docs', note: ' Slow ' }, { ok: true, body: { recommendation: 'pip', note: 'Slow', objectives: [{ title: 'Tests' }, { title: 'Docs' }] } }],
    [{ recommendation: 'pip', ctc: '', effectiveDate: '', objectives: '  \n', note: '' }, { ok: false, error: 'Add at least one objective.' }],
  ] as const)('recommend %j', (form, expected) => {
    expect(JSON.parse(JSON.stringify(recommendBody(form)))).toEqual(expected);
  });

  it('plan objectives read "<done>/<total> done"', () => {
    expect(objectivesDone([{ status: 'done' }, { status: 'missed' }, { status: 'done' }])).toBe('2/3 done');
    expect(objectivesDone(null)).toBe('0/0 done');
  });
});
