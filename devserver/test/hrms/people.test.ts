import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { openSession } from '../../src/auth/sessions.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from '../harness.ts';

/** Employees, profiles, departments, designations and the org chart as HR, payroll and employees reach them. */
let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

const tokenOf = async (person: Person) => (await sessionFor(server, person)).accessToken;
const as = async (person: Person, path: string, method = 'GET', body?: unknown) => call(server, path, { method, token: await tokenOf(person), org: ACME, body });
const employeeOf = (email: string) => server.app.store.hrmsRecords.find((r) => r.family === 'employees' && r.organisationId === ACME && r.workEmail === email)!;
const mike = () => employeeOf('mike.member@acme.test');

/** A member with exactly these rights, signed in; answers its token. */
async function memberWith(permissions: string[], employee = true): Promise<string> {
  const email = `t${Math.random().toString(36).slice(2, 8)}@acme.test`;
  const made = await call(server, '/__control/members', { method: 'POST', body: { email, password: 'Test-Member-2026!', organisationId: ACME, permissions, employee } });
  const user = server.app.store.users.get(made.body.userId)!;
  const tokens = await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, user);
  return tokens.accessToken;
}

describe('pay', () => {
  it('is answered to pay viewers only', async () => {
    const owner = await as('owner', `/hrms/employees/${mike().id}`);
    expect(owner.body.salary).toMatchObject({ base: expect.any(Number), currency: 'INR' });
    const hrOnly = await memberWith(['hrms.employee.view', 'hrms.employee.edit']);
    const seen = await call(server, `/hrms/employees/${mike().id}`, { token: hrOnly, org: ACME });
    expect(seen.status).toBe(200);
    expect(seen.body).not.toHaveProperty('salary');
    const list = await call(server, '/hrms/employees', { token: hrOnly, org: ACME });
    expect(list.body.every((e: object) => !('salary' in e))).toBe(true);
  });

  it('a body with salary from a member without the pay right is refused and changes nothing', async () => {
    const hrOnly = await memberWith(['hrms.employee.view', 'hrms.employee.edit']);
    const before = structuredClone(mike().salary);
    const answer = await call(server, `/hrms/employees/${mike().id}`, { method: 'PATCH', token: hrOnly, org: ACME, body: { phone: '+1 555', salary: { base: 1 } } });
    expect(answer.status).toBe(403);
    expect(mike().salary).toEqual(before);
    expect(mike().phone).toBeUndefined();
  });

  it.each([
    [{ base: 0 }, 400],
    [{ base: 100, hra: -5 }, 400],
    [{ base: 100, currency: 'XYZ' }, 400],
    [null, 200],
    [{ base: 100 }, 200],
  ])('salary %j answers %i', async (salary, status) => {
    const answer = await as('owner', `/hrms/employees/${mike().id}`, 'PATCH', { salary });
    expect(answer.status).toBe(status);
  });
});

describe('invitation', () => {
  it('creates the login, mails the address and a temporary password to the outbox only, and forces a new password', async () => {
    const log = vi.spyOn(console, 'log');
    const error = vi.spyOn(console, 'error');
    const made = await as('owner', '/hrms/employees', 'POST', { firstName: 'Nia', lastName: 'New', workEmail: 'nia.new@acme.test', personalEmail: 'nia@home.test' });
    expect(made.status).toBe(201);
    const invited = await as('owner', `/hrms/employees/${made.body.id}/invite`, 'POST', {});
    expect(invited.status).toBe(200);
    const outbox = (await call(server, '/__control/hrms/outbox')).body as Array<{ to: string; text: string }>;
    const mails = outbox.filter((m) => m.text?.includes('nia.new@acme.test'));
    expect(mails.map((m) => m.to)).toEqual(['nia.new@acme.test', 'nia@home.test']);
    const password = /Temporary password: (\S+)/.exec(mails[0]!.text)![1]!;
    expect(JSON.stringify(invited.body)).not.toContain(password);
    const seen = [...log.mock.calls, ...error.mock.calls].flat().map(String).join('\n');
    expect(seen).not.toContain(password);
    const login = await call(server, '/auth/login', { method: 'POST', body: { email: 'nia.new@acme.test', password } });
    expect(login.status).toBe(200);
    expect(JSON.stringify(login.body)).toContain('"mustChangePassword":true');
    expect(server.app.store.hrmsRecords.get(made.body.id)!.userId).toBeTruthy();
    log.mockRestore();
    error.mockRestore();
  });

  it('is refused for an employee who already signs in, and without an address', async () => {
    expect((await as('owner', `/hrms/employees/${mike().id}/invite`, 'POST', {})).status).toBe(409);
    const made = await as('owner', '/hrms/employees', 'POST', { firstName: 'No', lastName: 'Mail' });
    expect((await as('owner', `/hrms/employees/${made.body.id}/invite`, 'POST', {})).status).toBe(400);
  });
});

describe('import', () => {
  it('creates each good row and reports the failed ones by file row number', async () => {
    const answer = await as('owner', '/hrms/employees/import', 'POST', {
      rows: [{ firstName: 'A', lastName: 'One', workEmail: 'a.one@acme.test' }, { firstName: 'B' }, { firstName: 'C', lastName: 'Three', employmentType: 'robot' }, { firstName: 'D', lastName: 'Four', workEmail: 'd.four@acme.test' }],
      invite: true,
      suppressLifecycleAutomation: true,
    });
    expect(answer.status).toBe(200);
    expect(answer.body.created).toBe(2);
    expect(answer.body.invited).toBe(2);
    expect(answer.body.failed.map((f: { row: number; name?: string }) => [f.row, f.name])).toEqual([[3, 'B'], [4, 'C Three']]);
    expect(answer.body.inviteFailed).toEqual([]);
  });
});

describe('profile', () => {
  it('masks bank and statutory numbers for most viewers and leaves them out for viewers without the right', async () => {
    const own = await as('member', `/hrms/employees/${mike().id}/profile`);
    expect(own.status).toBe(200);
    expect(own.body.bankAccounts[0].accountNumber).toMatch(/^•+1234$/);
    expect(own.body.statutoryProfile.taxId).toMatch(/^•+234F$/);
    const payroll = await as('owner', `/hrms/employees/${mike().id}/profile`);
    expect(payroll.body.bankAccounts[0].accountNumber).toBe('50100012341234');
    const viewer = await memberWith(['hrms.employee.view']);
    const other = await call(server, `/hrms/employees/${mike().id}/profile`, { token: viewer, org: ACME });
    expect(other.status).toBe(200);
    expect(other.body).not.toHaveProperty('bankAccounts');
    expect(other.body).not.toHaveProperty('statutoryProfile');
  });

  it('an edit without a number keeps the stored one; a masked number is refused', async () => {
    const id = `bank-${mike().id}`;
    expect((await as('member', `/hrms/employees/${mike().id}/bank-accounts/${id}`, 'PATCH', { bankName: 'ICICI' })).status).toBe(200);
    expect(server.app.store.hrmsRecords.get(id)).toMatchObject({ bankName: 'ICICI', accountNumber: '50100012341234' });
    expect((await as('member', `/hrms/employees/${mike().id}/bank-accounts/${id}`, 'PATCH', { accountNumber: '••••1234' })).status).toBe(400);
    expect(server.app.store.hrmsRecords.get(id)!.accountNumber).toBe('50100012341234');
  });

  it('a skill by a new name joins the catalogue; the employee edits their own records but not another’s', async () => {
    const added = await as('member', `/hrms/employees/${mike().id}/skills`, 'POST', { skillName: ' Kotlin ', proficiency: 'advanced' });
    expect(added.status).toBe(201);
    expect(added.body.skill.name).toBe('Kotlin');
    expect((await as('owner', '/hrms/skills')).body.map((s: { name: string }) => s.name)).toContain('Kotlin');
    const olivia = employeeOf('olivia.owner@acme.test');
    expect((await as('member', `/hrms/employees/${olivia.id}/addresses`, 'POST', { line1: 'x' })).status).toBe(403);
    expect((await as('member', `/hrms/employees/${mike().id}/addresses`, 'POST', { line1: ' 1 Main Rd ' })).body).toMatchObject({ line1: '1 Main Rd', type: 'home' });
  });
});

describe('departments, designations and the org chart', () => {
  it('counts members, refuses to delete one in use, deletes an empty one', async () => {
    const deps = (await as('owner', '/hrms/departments')).body as Array<{ id: string; memberCount: number }>;
    const used = deps.find((d) => d.memberCount > 0)!;
    expect((await as('owner', `/hrms/departments/${used.id}`, 'DELETE')).status).toBe(409);
    const made = await as('owner', '/hrms/departments', 'POST', { name: ' Legal ' });
    expect(made.body).toMatchObject({ name: 'Legal', memberCount: 0, isActive: true });
    expect((await as('owner', `/hrms/departments/${made.body.id}`, 'DELETE')).status).toBeLessThan(300);
  });

  it('a designation answers its department name and may be cleared of it', async () => {
    const des = (await as('owner', '/hrms/designations')).body as Array<{ id: string; departmentId: string | null; departmentName: string | null }>;
    const tied = des.find((d) => d.departmentId)!;
    expect(tied.departmentName).toBeTruthy();
    expect((await as('owner', `/hrms/designations/${tied.id}`, 'PATCH', { title: 'X', departmentId: null, level: null, isActive: true })).body).toMatchObject({ departmentId: null, departmentName: null });
  });

  it('draws the tree from managers, with each loop cut', async () => {
    const tree = (await as('owner', '/hrms/org-chart')).body as Array<{ children: unknown[] }>;
    expect(tree).toHaveLength(1);
    expect(tree[0]!.children.length).toBeGreaterThan(0);
    const [a, b] = server.app.store.hrmsRecords.list((r) => r.family === 'employees' && r.organisationId === ACME);
    server.app.store.hrmsRecords.update(a!.id, { managerEmployeeId: b!.id });
    const looped = (await as('owner', '/hrms/org-chart')).body;
    const ids = JSON.stringify(looped).match(/"id":"[^"]+"/g)!;
    expect(new Set(ids).size).toBe(ids.length);
  });
});
