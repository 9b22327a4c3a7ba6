import { describe, expect, it } from 'vitest';
import type { ExpenseClaim } from '../../types';
import { approvalProgress, claimFigures, claimId, claimMatches, claimMoney, claimsCsv, reviewStep } from './expenses';

const claim = (over: Partial<ExpenseClaim> = {}): ExpenseClaim => ({
  id: 'c-1', employeeId: 'e1', employee: { firstName: 'Asha', lastName: 'Rao', userId: 'u1' }, title: 'Cab to airport', amount: 1200,
  expenseDate: '2026-11-03', reimbursementMethod: 'manual', status: 'submitted', approvals: [], createdAt: '2026-11-03T10:00:00Z', ...over,
});

describe('expense claims', () => {
  it.each([
    ['ab-1', 'EXP-2026-AB1'],
    ['x', 'EXP-2026-00X'],
  ])('display id of %s', (id, shown) => {
    expect(claimId({ id, createdAt: '2026-05-01T00:00:00Z' })).toBe(shown);
  });

  it.each([
    ['no currency', 1234.5, undefined, '₹1,235'],
    ['dollars', 99, 'USD', '$99'],
    ['a code the formatter rejects', 5000, 'ZZ', '5,000 ZZ'],
  ])('money with %s', (_name, amount, currency, text) => {
    expect(claimMoney(amount, currency)).toBe(text);
  });

  it.each([
    ['the display id', 'exp-2026-0c1', true],
    ['the employee name', 'asha rao', true],
    ['the category', 'travel', true],
    ['the description', 'terminal 2', true],
    ['nothing of it', 'hotel', false],
  ])('search by %s', (_name, query, hit) => {
    expect(claimMatches(claim({ category: { name: 'Travel' }, description: 'To terminal 2' }), query)).toBe(hit);
  });

  it.each([
    ['submitted', [], 'submitted', ['pending', 'pending', 'pending'], 0],
    ['manager-approved', [{ step: 'manager', action: 'approved' }], 'manager_approved', ['done', 'pending', 'pending'], 1],
    ['rejected by finance', [{ step: 'manager', action: 'approved' }, { step: 'finance', action: 'rejected' }], 'rejected', ['done', 'failed', 'failed'], 1],
    ['paid', [{ step: 'manager', action: 'approved' }, { step: 'finance', action: 'approved' }], 'paid', ['done', 'done', 'done'], 3],
  ] as const)('progress of a %s claim', (_name, entries, status, states, done) => {
    const approvals = entries.map((e, i) => ({ id: `a${i}`, actorId: 'u', createdAt: '2026-11-04T00:00:00Z', ...e }));
    const progress = approvalProgress(claim({ status, approvals, paidAt: status === 'paid' ? '2026-11-05T00:00:00Z' : null }));
    expect(progress.steps.map((s) => s.state)).toEqual(states);
    expect(progress.done).toBe(done);
  });

  it.each([
    ['an approver on a submitted claim', 'submitted', true, false, 'manager'],
    ['an approver alone on a manager-approved claim', 'manager_approved', true, false, null],
    ['a manager on a manager-approved claim', 'manager_approved', true, true, 'finance'],
  ] as const)('the step of %s', (_name, status, approve, manage, step) => {
    expect(reviewStep(status, approve, manage)).toBe(step);
  });

  it('figures change against the quarter three months back, none without claims there', () => {
    const now = new Date('2026-11-20T12:00:00Z');
    const figures = claimFigures([claim(), claim({ id: 'b' }), claim({ id: 'c', createdAt: '2026-08-10T00:00:00Z', status: 'rejected' })], now);
    expect(figures[0]).toMatchObject({ label: 'Total Claims', value: 3, change: { text: '100%', direction: 'up' } });
    expect(figures[1]).toMatchObject({ label: 'Pending Approval', value: 2, change: null });
  });

  it('the export quotes every field and makes formulas inert', () => {
    const text = claimsCsv([claim({ title: '=HYPERLINK("x")', status: 'manager_approved' })]);
    expect(text.split('\n')[0]).toBe('"ID","Employee","Category","Title","Amount","Currency","Date","Reimbursement","Status"');
    expect(text.split('\n')[1]).toBe(`"EXP-2026-0C1","Asha Rao","","'=HYPERLINK(""x"")","1200","INR","03 Nov 2026","Manual","manager approved"`);
    expect(text.endsWith('\n')).toBe(true);
  });
});
