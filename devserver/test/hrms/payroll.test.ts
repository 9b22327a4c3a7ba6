import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { openSession } from '../../src/auth/sessions.ts';
import { annualTax, computePayslip, csvCell, DEFAULT_POLICY, readPolicy, skipReasons } from '../../src/hrms/pay/compute.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

const DEC = 'pay-0a1c-dec';
const NOV = 'pay-0a1c-nov';
const tokenOf = async (person: Person) => (await sessionFor(server, person)).accessToken;
let made = 0;

/** A member with exactly these rights and an employee record, signed in. */
async function memberWith(permissions: string[]): Promise<{ token: string; employeeId: string }> {
  made += 1;
  const answer = await call(server, '/__control/members', {
    method: 'POST', body: { email: `pay${made}@acme.test`, password: 'Test-Member-2026!', organisationId: ACME, permissions, employee: true },
  });
  const user = server.app.store.users.get(answer.body.userId)!;
  const employeeId = server.app.store.hrmsRecords.find((r) => r.family === 'employees' && r.userId === user.id)!.id;
  return { token: (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, user)).accessToken, employeeId };
}

const employeeOf = (email: string) => {
  const user = server.app.store.users.byEmail(email)!;
  return server.app.store.hrmsRecords.find((r) => r.family === 'employees' && r.userId === user.id && r.organisationId === ACME)!.id;
};

type Who = 'owner' | 'manager' | 'member' | 'guest' | 'viewer' | 'processor';
const WHO: Who[] = ['owner', 'manager', 'member', 'guest', 'viewer', 'processor'];
const RIGHTS: Record<'viewer' | 'processor', string[]> = { viewer: ['hrms.payroll.view'], processor: ['hrms.payroll.view', 'hrms.payroll.process'] };
async function tokenFor(who: Who) {
  return who === 'viewer' || who === 'processor' ? (await memberWith(RIGHTS[who])).token : tokenOf(who);
}

type Outcome = 'ok' | 400 | 403 | 404 | 409;
const ADJUSTMENT = () => ({ employeeId: employeeOf('mike.member@acme.test'), kind: 'earning', component: 'bonus', amount: 5000 });
const ROUTES: Array<[string, string, string | (() => string), unknown, Record<Who, Outcome>]> = [
  ['process a period', 'POST', `/hrms/payroll/periods/${DEC}/process`, {}, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 403, processor: 'ok' }],
  ['approve a paid period', 'POST', `/hrms/payroll/periods/${NOV}/approve`, {}, { owner: 409, manager: 403, member: 403, guest: 403, viewer: 403, processor: 403 }],
  ['lock a paid period', 'POST', `/hrms/payroll/periods/${NOV}/lock`, {}, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 403, processor: 403 }],
  ['e-mail payslips', 'POST', `/hrms/payroll/periods/${NOV}/notify`, {}, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 403, processor: 403 }],
  ['export a period', 'GET', `/hrms/payroll/periods/${NOV}/export`, undefined, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 403, processor: 403 }],
  ['bank advice', 'GET', `/hrms/payroll/periods/${NOV}/bank-advice`, undefined, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 403, processor: 403 }],
  ['the summary', 'GET', '/hrms/payroll/summary', undefined, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 'ok', processor: 'ok' }],
  ['eligibility', 'GET', '/hrms/payroll/eligibility?startDate=2026-12-01&endDate=2026-12-31', undefined, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 403, processor: 'ok' }],
  // Members whose HR scope is their own read their own payslips, whatever their payroll rights.
  ['list payslips', 'GET', '/hrms/payroll/payslips', undefined, { owner: 'ok', manager: 'ok', member: 'ok', guest: 403, viewer: 'ok', processor: 'ok' }],
  ["another's payslip PDF", 'GET', () => `/hrms/payroll/payslips/slip-${NOV}-${employeeOf('olivia.owner@acme.test')}/pdf`, undefined, { owner: 'ok', manager: 404, member: 404, guest: 403, viewer: 404, processor: 404 }],
  ['the audit', 'GET', '/hrms/payroll/audit', undefined, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 403, processor: 403 }],
  ['list adjustments', 'GET', '/hrms/payroll/adjustments', undefined, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 'ok', processor: 'ok' }],
  ['add an adjustment', 'POST', '/hrms/payroll/adjustments', ADJUSTMENT, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 403, processor: 403 }],
  ['read the policy', 'GET', '/hrms/payroll/policy', undefined, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 'ok', processor: 'ok' }],
  ['save the policy', 'PATCH', '/hrms/payroll/policy', DEFAULT_POLICY, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 403, processor: 403 }],
  ['review a payroll claim', 'PATCH', '/hrms/payroll/reimbursements/reimb-0a1c-1', { status: 'approved' }, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 403, processor: 403 }],
  ["another employee's claims", 'GET', () => `/hrms/payroll/reimbursements?employeeId=${employeeOf('olivia.owner@acme.test')}`, undefined, { owner: 'ok', manager: 403, member: 403, guest: 403, viewer: 403, processor: 403 }],
  ['file a payroll claim', 'POST', '/hrms/payroll/reimbursements', { category: 'meals', description: 'Team lunch', amount: 450, currency: 'INR', expenseDate: '2026-12-02' }, { owner: 'ok', manager: 'ok', member: 'ok', guest: 403, viewer: 'ok', processor: 'ok' }],
];

describe('who may call which payroll route', () => {
  const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => WHO.map((who) => [name, who, method, path, body, outcomes[who]] as const));
  it.each(cases)('%s as %s', async (_name, who, method, path, body, outcome) => {
    const token = await tokenFor(who);
    const answer = await call(server, typeof path === 'function' ? path() : path, { method, token, org: ACME, body: typeof body === 'function' ? body() : body });
    if (outcome === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
    else expect(answer.status, JSON.stringify(answer.body)).toBe(outcome);
  });
});

describe('a run', () => {
  it('makes payslips of the chosen payable employees, names the skipped with reasons, folds in adjustments, and walks to locked', async () => {
    const owner = await tokenOf('owner');
    const mike = employeeOf('mike.member@acme.test');
    const olivia = employeeOf('olivia.owner@acme.test');
    const { employeeId: newcomer } = await memberWith(['hrms.access']);
    // Joined long ago, so the run's month never holds their joining day.
    for (const id of [mike, olivia]) server.app.store.hrmsRecords.update(id, { joiningDate: '2020-01-01' });
    const bonus = await call(server, '/hrms/payroll/adjustments', { method: 'POST', token: owner, org: ACME, body: { employeeId: mike, kind: 'earning', component: 'Joining bonus', amount: 5000 } });
    expect(bonus.body).toMatchObject({ status: 'pending', employee: { firstName: 'Mike' } });

    const run = await call(server, `/hrms/payroll/periods/${DEC}/process`, { method: 'POST', token: owner, org: ACME, body: { employeeIds: [mike, newcomer] } });
    expect(run.status).toBe(200);
    expect(run.body.payslips).toBe(1);
    expect(run.body.skipped).toEqual([{ employeeId: newcomer, reasons: ['no_salary', 'missing_prior_records'] }]);
    const slips = (await call(server, `/hrms/payroll/payslips?periodId=${DEC}`, { token: owner, org: ACME })).body;
    expect(slips.map((s: { employeeId: string }) => s.employeeId)).toEqual([mike]);
    expect(slips[0]).toMatchObject({ currency: 'INR', status: 'processed', earnings: { joiningBonus: 5000, payableDays: 31, scheduledDays: 31 } });
    const deductions = Object.values(slips[0].deductions as Record<string, number>).reduce((s, v) => s + v, 0);
    expect(slips[0].netPay).toBeCloseTo(slips[0].grossPay - deductions, 2);
    expect((await call(server, `/hrms/payroll/adjustments?employeeId=${mike}`, { token: owner, org: ACME })).body[0]).toMatchObject({ status: 'applied', payrollPeriodId: DEC });

    // Reprocessing replaces the run and keeps the folded line; Olivia now gets a payslip as well.
    await call(server, `/hrms/payroll/periods/${DEC}/process`, { method: 'POST', token: owner, org: ACME, body: { employeeIds: [mike, olivia] } });
    const again = (await call(server, `/hrms/payroll/payslips?periodId=${DEC}`, { token: owner, org: ACME })).body;
    expect(again).toHaveLength(2);
    expect(again.find((s: { employeeId: string }) => s.employeeId === mike).earnings.joiningBonus).toBe(5000);

    for (const [action, status] of [['hr-review', 'hr_review'], ['finance-review', 'finance_review'], ['approve', 'approved'], ['mark-paid', 'paid'], ['lock', 'locked']]) {
      const moved = await call(server, `/hrms/payroll/periods/${DEC}/${action}`, { method: 'POST', token: owner, org: ACME, body: {} });
      expect(moved.body.status, action).toBe(status);
    }
    const locked = await call(server, `/hrms/payroll/periods/${DEC}/process`, { method: 'POST', token: owner, org: ACME, body: {} });
    expect(locked.status).toBe(409);
    const trail = (await call(server, `/hrms/payroll/audit?periodId=${DEC}`, { token: owner, org: ACME })).body.map((e: { action: string }) => e.action);
    expect(trail).toEqual(['locked', 'paid', 'approved', 'finance_reviewed', 'hr_reviewed', 'processed', 'processed']);
    const summary = (await call(server, '/hrms/payroll/summary', { token: owner, org: ACME })).body;
    expect(summary[0]).toMatchObject({ periodId: DEC, status: 'locked', headcount: 2, currency: 'INR' });
  });

  it.each([
    ['approve a draft', 'approve'],
    ['mark a draft paid', 'mark-paid'],
    ['send a draft to finance review', 'finance-review'],
  ])('refuses to %s', async (_name, action) => {
    const answer = await call(server, `/hrms/payroll/periods/${DEC}/${action}`, { method: 'POST', token: await tokenOf('owner'), org: ACME, body: {} });
    expect(answer.status).toBe(409);
  });

  it('an employee reads only their own payslips, and their PDF is a PDF', async () => {
    const mike = await tokenOf('member');
    const slips = (await call(server, '/hrms/payroll/payslips', { token: mike, org: ACME })).body;
    expect(slips.map((s: { employeeId: string }) => s.employeeId)).toEqual([employeeOf('mike.member@acme.test')]);
    const response = await fetch(`${server.url}/hrms/payroll/payslips/${slips[0].id}/pdf`, { headers: { Authorization: `Bearer ${mike}`, 'x-organisation-id': ACME } });
    expect(response.headers.get('content-type')).toBe('application/pdf');
    expect(Buffer.from(await response.arrayBuffer()).subarray(0, 5).toString()).toBe('%PDF-');
  });

  it('an employee name that looks like a formula is made inert in the export', async () => {
    const owner = await tokenOf('owner');
    const mike = employeeOf('mike.member@acme.test');
    server.app.store.hrmsRecords.update(`slip-${NOV}-${mike}`, { employeeName: '=HYPERLINK("x")' });
    const csv = await call(server, `/hrms/payroll/periods/${NOV}/export`, { token: owner, org: ACME, headers: { Accept: 'text/csv' } });
    expect(csv.body).toContain(`"'=HYPERLINK(""x"")"`);
  });

  it('a payroll manager may decide their own claim; a decided claim moves only forward', async () => {
    const owner = await tokenOf('owner');
    const filed = await call(server, '/hrms/payroll/reimbursements', { method: 'POST', token: owner, org: ACME, body: { category: 'travel', description: 'Cab', amount: 300, currency: 'INR', expenseDate: '2026-12-03' } });
    const path = `/hrms/payroll/reimbursements/${filed.body.id}`;
    expect((await call(server, path, { method: 'PATCH', token: owner, org: ACME, body: { status: 'paid' } })).status).toBe(409);
    expect((await call(server, path, { method: 'PATCH', token: owner, org: ACME, body: { status: 'approved' } })).body.status).toBe('approved');
    expect((await call(server, path, { method: 'PATCH', token: owner, org: ACME, body: { status: 'rejected' } })).status).toBe(409);
    expect((await call(server, path, { method: 'PATCH', token: owner, org: ACME, body: { status: 'paid' } })).body.status).toBe('paid');
  });

  it.each([
    ['an amount below 0.01', { amount: 0 }],
    ['an unknown category', { category: 'gifts' }],
    ['a blank description', { description: '  ' }],
    ['a date that is not one', { expenseDate: '2026-13-45' }],
  ])('refuses a payroll claim with %s and keeps nothing', async (_name, change) => {
    const mike = await tokenOf('member');
    const body = { category: 'meals', description: 'Lunch', amount: 200, currency: 'INR', expenseDate: '2026-12-02', ...change };
    const answer = await call(server, '/hrms/payroll/reimbursements', { method: 'POST', token: mike, org: ACME, body });
    expect(answer.status).toBe(400);
    expect((await call(server, '/hrms/payroll/reimbursements', { token: mike, org: ACME })).body).toEqual([]);
  });
});

describe('payroll arithmetic', () => {
  it.each([
    ['inside the rebate', 1_000_000, 0],
    ['nothing taxable', -5, 0],
    ['above the rebate limit', 1_300_000, (20_000 + 40_000 + 15_000) * 1.04],
    ['in the open slab', 2_500_000, (20_000 + 40_000 + 60_000 + 80_000 + 100_000 + 30_000) * 1.04],
  ])('annual tax %s', (_name, taxable, tax) => {
    expect(annualTax(taxable, DEFAULT_POLICY)).toBeCloseTo(tax, 2);
  });

  it.each([
    ['rates above 1', { employeePfRate: 1.2 }, 'employeePfRate must be a fraction between 0 and 1'],
    ['a negative ceiling', { pfMonthlyWageCeiling: -1 }, 'pfMonthlyWageCeiling must be an amount of at least 0'],
    ['an open slab before the last', { taxSlabs: [{ upTo: null, rate: 0 }, { upTo: 5, rate: 0.1 }] }, 'Only the last slab may be without an upper bound'],
    ['falling bounds', { taxSlabs: [{ upTo: 10, rate: 0 }, { upTo: 5, rate: 0.1 }] }, 'Slab bounds must be rising amounts'],
  ])('a policy with %s is refused', (_name, change, problem) => {
    expect(readPolicy({ ...DEFAULT_POLICY, ...change })).toEqual({ problem });
  });

  it('a policy whose last slab is open is kept as sent', () => {
    expect(readPolicy(DEFAULT_POLICY)).toEqual({ policy: DEFAULT_POLICY });
  });

  it('provident fund stops at its ceiling, state insurance only within its own, reimbursements are not taxed', () => {
    const slip = computePayslip({
      salary: { base: 40000, hra: 10000, currency: 'INR' }, policy: DEFAULT_POLICY, startDate: '2026-02-01', endDate: '2026-02-28',
      adjustments: [{ kind: 'deduction', component: 'lop', amount: 1000 }], reimbursement: 500, loanRepayment: 2000,
    });
    expect(slip.deductions).toEqual({ tds: 0, employeePf: 1800, employeeEsi: 0, professionalTax: 0, loanRepayment: 2000, lop: 1000 });
    expect(slip.earnings).toMatchObject({ base: 40000, hra: 10000, expenseReimbursement: 500, scheduledDays: 28, employerContributions: { pf: 1800, esi: 0 } });
    expect(slip.grossPay).toBe(50500);
    expect(slip.netPay).toBe(50500 - 4800);
  });

  it.each([
    ['no salary', { salary: null }, ['no_salary']],
    ['joined within the period', { joiningDate: '2026-12-10' }, ['joined_in_period_month']],
    ['gone before it', { exitDate: '2026-11-20' }, ['exited_before_period']],
    ['payable', {}, []],
  ])('skip reasons: %s', (_name, change, reasons) => {
    const employee = { salary: { base: 1000 }, joiningDate: '2025-01-01', ...change };
    expect(skipReasons({ employee, startDate: '2026-12-01', endDate: '2026-12-31', orgTracksPriorMonth: true, hasPriorRecords: true })).toEqual(reasons);
  });

  it.each([
    ['=SUM(A1)', "'=SUM(A1)"],
    ['-42.5', '-42.5'],
    ['@cmd', "'@cmd"],
    ['a,b', '"a,b"'],
  ])('CSV cell %s', (value, cell) => {
    expect(csvCell(value)).toBe(cell);
  });
});
