import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { allocate, emiOf, scheduleOf } from '../../src/hrms/pay/loans.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

const post = (path: string, token: string, body: unknown = {}) => call(server, path, { method: 'POST', token, org: ACME, body });
const LOAN = { kind: 'loan', principal: 12000, interestRate: 0, tenureMonths: 3, reason: 'Laptop' };

it('a schedule repays the principal with interest on the falling balance; the last instalment takes the rounding', () => {
  expect(emiOf(12000, 0, 3)).toBe(4000);
  const s = scheduleOf(100000, 12, 12, '2027-01-31');
  expect(s.map((i) => i.dueDate).slice(0, 3)).toEqual(['2027-01-31', '2027-02-28', '2027-03-31']);
  expect(s.reduce((t, i) => t + i.principalComponent, 0)).toBeCloseTo(100000, 2);
  expect(s[0]).toMatchObject({ interestComponent: 1000, amount: emiOf(100000, 12, 12) });
});

it('a payment covers the earliest scheduled instalments first', () => {
  const paid = allocate(scheduleOf(12000, 0, 3, '2027-01-01'), 5000);
  expect(paid.map((i) => [i.status, i.paidAmount ?? 0])).toEqual([['paid', 4000], ['scheduled', 1000], ['scheduled', 0]]);
});

it('a loan is approved with a schedule, disbursed, repaid and closed; moves out of turn and by the wrong member are refused', async () => {
  const mike = (await sessionFor(server, 'member')).accessToken;
  const owner = (await sessionFor(server, 'owner')).accessToken;
  const made = await post('/hrms/loans', mike, LOAN);
  expect(made.body).toMatchObject({ status: 'requested', emiAmount: 4000, employee: { firstName: 'Mike' } });
  const path = `/hrms/loans/${made.body.id}`;
  expect((await post(`${path}/approve`, mike)).status).toBe(403);
  expect((await post(`${path}/disburse`, owner)).status).toBe(409);
  const approved = await post(`${path}/approve`, owner, { firstDueDate: '2027-01-05' });
  expect(approved.body.installments).toHaveLength(3);
  expect((await post(`${path}/cancel`, mike)).status).toBe(409);
  await post(`${path}/disburse`, owner);
  expect((await post(`${path}/payments`, owner, { amount: 20000 })).body.code).toBe('OVERPAYMENT');
  expect((await post(`${path}/payments`, owner, { amount: 4000 })).body).toMatchObject({ status: 'disbursed', outstanding: 8000 });
  const closed = await post(`${path}/payments`, owner, { amount: 8000 });
  expect(closed.body).toMatchObject({ status: 'closed', outstanding: 0 });
  expect(closed.body.installments.map((i: { status: string }) => i.status)).toEqual(['paid', 'paid', 'paid']);
});

it('an instalment due in a payroll period is taken from pay and deducted when the period is paid', async () => {
  const mike = (await sessionFor(server, 'member')).accessToken;
  const owner = (await sessionFor(server, 'owner')).accessToken;
  const period = server.app.store.hrmsRecords.get('pay-0a1c-dec')!;
  const made = await post('/hrms/loans', mike, LOAN);
  const path = `/hrms/loans/${made.body.id}`;
  await post(`${path}/approve`, owner, { firstDueDate: String(period.startDate) });
  await post(`${path}/disburse`, owner);
  const mikeId = made.body.employeeId;
  server.app.store.hrmsRecords.update(mikeId, { joiningDate: '2020-01-01' });
  await post('/hrms/payroll/periods/pay-0a1c-dec/process', owner, { employeeIds: [mikeId] });
  const slip = (await call(server, `/hrms/payroll/payslips?periodId=pay-0a1c-dec`, { token: owner, org: ACME })).body[0];
  expect(slip.deductions.loanRepayment).toBe(4000);
  for (const action of ['approve', 'mark-paid']) await post(`/hrms/payroll/periods/pay-0a1c-dec/${action}`, owner);
  const loan = (await call(server, path, { token: owner, org: ACME })).body;
  expect(loan).toMatchObject({ outstanding: 8000, status: 'disbursed' });
  expect(loan.installments[0].status).toBe('deducted');
});

it.each([
  ['a tenure of 0 months', { tenureMonths: 0 }],
  ['a tenure of 121 months', { tenureMonths: 121 }],
  ['a negative principal', { principal: -5 }],
  ['an unknown kind', { kind: 'gift' }],
])('a request with %s is refused', async (_name, change) => {
  const mike = (await sessionFor(server, 'member')).accessToken;
  expect((await post('/hrms/loans', mike, { ...LOAN, ...change })).status).toBe(400);
  expect((await call(server, '/hrms/loans', { token: mike, org: ACME })).body).toEqual([]);
});

it("a member may not request for someone else, nor read another's loan", async () => {
  const mike = (await sessionFor(server, 'member')).accessToken;
  const owner = (await sessionFor(server, 'owner')).accessToken;
  const theirs = await post('/hrms/loans', owner, LOAN);
  expect((await post('/hrms/loans', mike, { ...LOAN, employeeId: theirs.body.employeeId })).status).toBe(403);
  expect((await call(server, `/hrms/loans/${theirs.body.id}`, { token: mike, org: ACME })).status).toBe(404);
});
