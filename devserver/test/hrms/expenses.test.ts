import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { openSession } from '../../src/auth/sessions.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

let made = 0;
async function memberWith(permissions: string[]): Promise<string> {
  made += 1;
  const answer = await call(server, '/__control/members', {
    method: 'POST', body: { email: `exp${made}@acme.test`, password: 'Test-Member-2026!', organisationId: ACME, permissions, employee: true },
  });
  const user = server.app.store.users.get(answer.body.userId)!;
  return (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, user)).accessToken;
}

const CLAIM = { title: 'Client dinner', amount: 2400, expenseDate: '2026-12-01', reimbursementMethod: 'manual' };
const post = (path: string, token: string, body: unknown = {}) => call(server, path, { method: 'POST', token, org: ACME, body });

it('a claim goes manager → finance → paid; an approver alone cannot take the finance step; a paid claim moves no more', async () => {
  const mike = (await sessionFor(server, 'member')).accessToken;
  const approver = await memberWith(['hrms.access', 'hrms.expense.approve']);
  const finance = await memberWith(['hrms.access', 'hrms.expense.view', 'hrms.expense.manage']);
  const filed = await post('/hrms/expenses/claims', mike, CLAIM);
  expect(filed.body).toMatchObject({ status: 'submitted', employee: { firstName: 'Mike' }, approvals: [] });
  const path = `/hrms/expenses/claims/${filed.body.id}`;
  expect((await post(`${path}/finance-review`, finance, { action: 'approved' })).status).toBe(409);
  expect((await post(`${path}/manager-review`, approver, { action: 'approved', note: 'ok' })).body.status).toBe('manager_approved');
  expect((await post(`${path}/finance-review`, approver, { action: 'approved' })).status).toBe(403);
  expect((await post(`${path}/pay`, finance)).status).toBe(409);
  const approved = await post(`${path}/finance-review`, finance, { action: 'approved' });
  expect(approved.body.approvals.map((a: { step: string; action: string }) => `${a.step} ${a.action}`)).toEqual(['manager approved', 'finance approved']);
  expect((await post(`${path}/pay`, finance, { reference: 'UTR-1' })).body).toMatchObject({ status: 'paid', paymentReference: 'UTR-1', paidAt: expect.any(String) });
  expect((await post(`${path}/cancel`, mike)).status).toBe(409);
});

it.each([
  ['a member holding only the approve right', ['hrms.access', 'hrms.expense.approve'], 'ok'],
  ['a member who may only file', ['hrms.access'], 403],
])('the queue of %s', async (_name, rights, outcome) => {
  const mike = (await sessionFor(server, 'member')).accessToken;
  await post('/hrms/expenses/claims', mike, CLAIM);
  const token = await memberWith(rights);
  const review = await call(server, '/hrms/expenses/claims?pendingMyApproval=true', { token, org: ACME });
  if (outcome === 'ok') expect(review.body.map((c: { title: string }) => c.title)).toEqual(['Client dinner']);
  else expect(review.body).toEqual([]);
});

it('a claim paid through payroll is not paid by hand, and the run that is marked paid pays it', async () => {
  const mike = (await sessionFor(server, 'member')).accessToken;
  const owner = (await sessionFor(server, 'owner')).accessToken;
  const filed = await post('/hrms/expenses/claims', mike, { ...CLAIM, reimbursementMethod: 'payroll' });
  const path = `/hrms/expenses/claims/${filed.body.id}`;
  await post(`${path}/manager-review`, owner, { action: 'approved' });
  await post(`${path}/finance-review`, owner, { action: 'approved' });
  expect((await post(`${path}/pay`, owner)).status).toBe(409);
  const mikeId = filed.body.employeeId;
  server.app.store.hrmsRecords.update(mikeId, { joiningDate: '2020-01-01' });
  await post('/hrms/payroll/periods/pay-0a1c-dec/process', owner, { employeeIds: [mikeId] });
  const slip = (await call(server, `/hrms/payroll/payslips?periodId=pay-0a1c-dec&employeeId=${mikeId}`, { token: owner, org: ACME })).body[0];
  expect(slip.earnings.expenseReimbursement).toBe(2400);
  for (const action of ['approve', 'mark-paid']) await post(`/hrms/payroll/periods/pay-0a1c-dec/${action}`, owner);
  expect((await call(server, path, { token: owner, org: ACME })).body.status).toBe('paid');
});

it.each([
  ['over the category cap', { amount: 6000 }, 'OVER_CAP'],
  ['without the receipt the category needs', { amount: 100 }, 'RECEIPT_REQUIRED'],
  ['with an amount of 0', { amount: 0 }, 'VALIDATION_FAILED'],
  ['with an unknown method', { reimbursementMethod: 'cash' }, 'VALIDATION_FAILED'],
])('a claim %s is refused and nothing is kept', async (_name, change, code) => {
  const owner = (await sessionFor(server, 'owner')).accessToken;
  const category = await post('/hrms/expenses/categories', owner, { name: 'Travel', code: 'travel', maxAmount: 5000, requiresReceipt: true });
  const answer = await post('/hrms/expenses/claims', owner, { ...CLAIM, categoryId: category.body.id, ...change });
  expect(answer.status).toBe(400);
  expect(answer.body.code).toBe(code);
  expect((await call(server, '/hrms/expenses/claims', { token: owner, org: ACME })).body).toEqual([]);
});

it("only the claimant cancels, and a manager cannot cancel another's claim", async () => {
  const mike = (await sessionFor(server, 'member')).accessToken;
  const owner = (await sessionFor(server, 'owner')).accessToken;
  const filed = await post('/hrms/expenses/claims', mike, CLAIM);
  expect((await post(`/hrms/expenses/claims/${filed.body.id}/cancel`, owner)).status).toBe(403);
  expect((await post(`/hrms/expenses/claims/${filed.body.id}/cancel`, mike)).body.status).toBe('cancelled');
});
