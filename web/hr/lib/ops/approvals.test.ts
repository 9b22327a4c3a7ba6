import { describe, expect, it } from 'vitest';
import type { ApprovalInstance } from '../../types';
import { CONDITIONS_ERROR, NO_FILTERS, currentStepText, decisionBody, dueNote, dueOf, entityTypeLabel, filterRequests, readConditions, requestId, requestTitle, stepState, stepsBody } from './approvals';

const HOUR = 3_600_000;
const DAY = 24 * HOUR;
const NOW = Date.parse('2026-03-10T12:00:00Z');
const steps = [{ label: 'Manager', approverKind: 'manager' as const }, { label: 'Finance', approverKind: 'role' as const, approverRef: 'Finance' }];
const inst = (over: Partial<ApprovalInstance> = {}): ApprovalInstance => ({
  id: 'inst-7f3c', entityId: 'e1', status: 'pending', currentStep: 0, workflow: { name: 'Large claims', steps }, entityType: 'expense_claim',
  createdAt: new Date(NOW - HOUR).toISOString(), ...over,
});

describe('request ids', () => {
  it.each([
    ['across a year end', { id: 'a1-b2-7f3c', createdAt: '2025-12-31T12:00:00Z' }, 'APR-2025-7F3C'],
    ['punctuation removed before the tail', { id: 'x-7f-3c', createdAt: '2026-06-01T00:00:00Z' }, 'APR-2026-7F3C'],
  ])('%s', (_n, i, expected) => {
    expect(requestId(i)).toBe(expected);
  });
  it('uses the current year without a submission time', () => {
    expect(requestId({ id: 'abcd' })).toBe(`APR-${new Date().getFullYear()}-ABCD`);
  });
});

describe('titles and labels', () => {
  it.each([
    [{ title: 'Conference', subject: 'x' }, 'expense_claim', 'Conference'],
    [{ title: '  ', subject: 'Flight' }, 'travel_request', 'Flight'],
    [{ kind: 'Sick leave' }, 'leave_request', 'Sick leave'],
    [{}, 'employee_loan', 'Loan request'],
    [{}, 'asset_request', 'asset request request'],
    [null, null, 'request request'],
  ])('%j of %s reads %s', (context, entityType, expected) => {
    expect(requestTitle({ context, entityType })).toBe(expected);
  });
  it('labels unknown types with blanks for underscores', () => {
    expect([entityTypeLabel('compensation_revision'), entityTypeLabel('asset_request'), entityTypeLabel(undefined)]).toEqual(['Compensation', 'asset request', 'request']);
  });
});

describe('current step', () => {
  it.each([
    [0, 'Manager (1/2)'],
    [1, 'Finance (2/2)'],
    [2, '—'],
    [-1, '—'],
  ])('index %i shows %s', (currentStep, expected) => {
    expect(currentStepText(inst({ currentStep }))).toBe(expected);
  });
});

describe('due dates', () => {
  it.each([
    ['four days and one hour ago', 4 * DAY + HOUR, '(1 days overdue)', true],
    ['three days and one hour ago', 3 * DAY + HOUR, '(0 days left)', true],
    ['one hour ago', HOUR, '(3 days left)', false],
  ])('submitted %s', (_n, age, note, overdue) => {
    const due = dueOf(inst({ createdAt: new Date(NOW - age).toISOString() }), NOW);
    expect(dueNote(due.daysLeft!)).toBe(note);
    expect(due.overdue).toBe(overdue && note.includes('overdue'));
  });
  it('a decided instance is never overdue', () => {
    expect(dueOf(inst({ status: 'approved', createdAt: new Date(NOW - 10 * DAY).toISOString() }), NOW).overdue).toBe(false);
  });
});

describe('request filters', () => {
  const rows = [
    inst({ id: 'p0', currentStep: 0, createdAt: new Date(NOW - 1 * DAY).toISOString(), requesterEmployee: { firstName: 'Mike', lastName: 'Member' } }),
    inst({ id: 'p1', currentStep: 1, createdAt: new Date(NOW - 2 * DAY).toISOString() }),
    inst({ id: 'a1', status: 'approved', currentStep: 1, createdAt: new Date(NOW - 40 * DAY).toISOString() }),
    inst({ id: 'r0', status: 'rejected', currentStep: 0, entityType: 'leave_request', createdAt: new Date(NOW - 3 * DAY).toISOString() }),
  ];
  const ids = (f: Partial<typeof NO_FILTERS>) => filterRequests(rows, { ...NO_FILTERS, ...f }, NOW).map((i) => i.id);
  it.each([
    ['nothing: newest first', {}, ['p0', 'p1', 'r0', 'a1']],
    ['awaiting final approver keeps decided instances', { step: 'final' as const }, ['p1', 'r0', 'a1']],
    ['awaiting first approver', { step: 'first' as const }, ['p0', 'r0']],
    ['last 30 days', { days: 30 }, ['p0', 'p1', 'r0']],
    ['status', { status: 'approved' }, ['a1']],
    ['entity type', { entityType: 'leave_request' }, ['r0']],
    ['search by requester', { search: 'mike' }, ['p0']],
    ['search by type label', { search: 'leave request' }, ['r0']],
    ['search by request id', { search: 'apr-2026-a1' }, ['a1']],
  ])('%s', (_n, f, expected) => {
    expect(ids(f)).toEqual(expected);
  });
});

describe('the workflow editor', () => {
  it.each([
    ['blank sends none', '  ', { ok: true, conditions: undefined }],
    ['an empty list clears', '[]', { ok: true, conditions: [] }],
    ['JSON passes', '[{"path":"entity.amount","op":"gt","value":50000}]', { ok: true, conditions: [{ path: 'entity.amount', op: 'gt', value: 50000 }] }],
    ['not JSON blocks saving', '[{path: 1}]', { ok: false, error: CONDITIONS_ERROR }],
  ])('%s', (_n, text, expected) => {
    expect(readConditions(text)).toEqual(expected);
  });
  it('drops steps without a label and references that are empty or of a manager step', () => {
    expect(stepsBody([{ label: '  ', approverKind: 'manager' }])).toEqual([]);
    expect(stepsBody([{ label: ' HR ', approverKind: 'role', approverRef: '' }, { label: 'Boss', approverKind: 'manager', approverRef: 'x' }])).toEqual([
      { label: 'HR', approverKind: 'role' }, { label: 'Boss', approverKind: 'manager' },
    ]);
  });
  it('a decision sends its note only when it has text', () => {
    expect(decisionBody('approve', '  ')).toEqual({ decision: 'approve' });
    expect(decisionBody('reject', 'No receipt')).toEqual({ decision: 'reject', note: 'No receipt' });
  });
});

it('step states of the history', () => {
  const pending = inst({ currentStep: 1, actions: [{ id: 'x', stepOrder: 0, decision: 'approve', createdAt: '' }] });
  expect([0, 1].map((i) => stepState(pending, i))).toEqual(['approve', 'Awaiting']);
  expect([0, 1].map((i) => stepState(inst(), i))).toEqual(['Awaiting', 'Queued']);
  expect([0, 1].map((i) => stepState(inst({ status: 'rejected', actions: [{ id: 'y', stepOrder: 0, decision: 'reject', createdAt: '' }] }), i))).toEqual(['reject', 'Done']);
});
