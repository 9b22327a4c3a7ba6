import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from '../harness.ts';

/** The document vault: who reads, files and deletes employee documents, and who reads their files. */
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
const mona = () => employeeOf('mona.manager@acme.test');

/** A file the person uploaded, filed under nothing. */
async function upload(person: Person, name = 'passport.pdf'): Promise<string> {
  const form = new FormData();
  form.append('file', new Blob(['%PDF-1.4 scan'], { type: 'application/pdf' }), name);
  const answer = await call(server, '/files/upload', { token: await tokenOf(person), org: ACME, method: 'POST', raw: form });
  expect(answer.status).toBe(201);
  return answer.body.id as string;
}

async function file(person: Person, body: Record<string, unknown>) {
  return as(person, '/hrms/documents', 'POST', body);
}

const documents = () => server.app.store.hrmsRecords.list((r) => r.family === 'employee-documents');

describe('an employee’s own vault', () => {
  it('files a document on their own record, named after the file when no name is given, without expiry unless one is given', async () => {
    const fileId = await upload('member');
    const made = await file('member', { employeeId: mike().id, fileId, category: 'identity', visibility: 'employee' });
    expect(made.status).toBe(201);
    expect(made.body).toMatchObject({ employeeId: mike().id, fileId, name: 'passport.pdf', category: 'identity', visibility: 'employee', expiresAt: null, version: 1, status: 'active' });
    expect(made.body.uploadedBy).toBe(server.app.store.users.byEmail('mike.member@acme.test')!.id);
    const dated = await file('member', { fileId: await upload('member', 'visa.pdf'), name: 'Visa', expiresAt: '2027-03-31' });
    expect(dated.body).toMatchObject({ name: 'Visa', category: 'other', expiresAt: '2027-03-31', employeeId: mike().id });
  });

  it('lists only the employee’s own documents HR left visible to them; HR lists everyone’s', async () => {
    await file('member', { fileId: await upload('member') });
    await file('owner', { employeeId: mike().id, fileId: await upload('owner', 'contract.pdf'), category: 'contract' });
    await file('owner', { employeeId: mike().id, fileId: await upload('owner', 'review.pdf'), visibility: 'hr_only' });
    await file('owner', { employeeId: mona().id, fileId: await upload('owner', 'mona.pdf') });
    const own = await as('member', '/hrms/documents');
    expect(own.body.map((d: { name: string }) => d.name).sort()).toEqual(['contract.pdf', 'passport.pdf']);
    // Asking for another employee's documents answers none of theirs.
    expect((await as('member', `/hrms/documents?employeeId=${mona().id}`)).body).toEqual([]);
    expect((await as('owner', '/hrms/documents')).body).toHaveLength(4);
    expect((await as('owner', `/hrms/documents?employeeId=${mike().id}`)).body).toHaveLength(3);
  });

  it.each([
    ['for another employee', () => ({ employeeId: mona().id }), 403],
    ['hidden from themself', () => ({ visibility: 'hr_only' }), 403],
    ['with a file someone else uploaded', async () => ({ fileId: await upload('owner') }), 400],
    ['with a file that does not exist', () => ({ fileId: 'no-such-file' }), 400],
    ['with an unknown category', () => ({ category: 'secret' }), 400],
    ['with an expiry that is no date', () => ({ expiresAt: 'next year' }), 400],
  ])('is refused filing %s, and nothing is stored', async (_case, extra, status) => {
    const fileId = await upload('member');
    const answer = await file('member', { fileId, category: 'identity', ...(await extra()) });
    expect(answer.status).toBe(status);
    expect(documents()).toHaveLength(0);
  });

  it('deletes what they uploaded but not what HR filed for them; HR deletes any', async () => {
    const mine = (await file('member', { fileId: await upload('member') })).body.id;
    const hrs = (await file('owner', { employeeId: mike().id, fileId: await upload('owner', 'contract.pdf') })).body.id;
    expect((await as('member', `/hrms/documents/${hrs}`, 'DELETE')).status).toBe(403);
    expect((await as('member', `/hrms/documents/${mine}`, 'DELETE')).status).toBeLessThan(300);
    expect(documents().map((d) => d.id)).toEqual([hrs]);
    expect((await as('owner', `/hrms/documents/${hrs}`, 'DELETE')).status).toBeLessThan(300);
    expect(documents()).toHaveLength(0);
  });

  it('changes name, category and expiry of their own documents, but not who sees them', async () => {
    const id = (await file('owner', { employeeId: mike().id, fileId: await upload('owner', 'contract.pdf') })).body.id;
    expect((await as('member', `/hrms/documents/${id}`, 'PATCH', { name: 'Offer letter', expiresAt: null })).body).toMatchObject({ name: 'Offer letter', expiresAt: null });
    expect((await as('member', `/hrms/documents/${id}`, 'PATCH', { visibility: 'hr_only' })).status).toBe(403);
    expect((await as('owner', `/hrms/documents/${id}`, 'PATCH', { visibility: 'hr_only' })).body).toMatchObject({ visibility: 'hr_only' });
    expect((await as('member', `/hrms/documents/${id}`)).status).toBe(404);
  });

  it('a new version supersedes the old one and is numbered after it', async () => {
    const first = (await file('member', { fileId: await upload('member'), category: 'identity', expiresAt: '2027-01-01' })).body.id;
    const second = await file('member', { fileId: await upload('member', 'passport-2.pdf'), supersedesId: first });
    expect(second.body).toMatchObject({ version: 2, supersedesId: first });
    expect(server.app.store.hrmsRecords.get(first)!.status).toBe('superseded');
    expect((await file('member', { fileId: await upload('member'), supersedesId: first })).status).toBe(400);
  });
});

describe('the file of a document', () => {
  it('is read by the employee and HR once filed, and by no other member', async () => {
    const fileId = await upload('owner', 'contract.pdf');
    expect((await as('member', `/files/${fileId}/download`)).status).toBeGreaterThanOrEqual(400);
    await file('owner', { employeeId: mike().id, fileId, category: 'contract' });
    expect((await as('member', `/files/${fileId}/download`)).status).toBe(200);
    expect((await as('admin', `/files/${fileId}/download`)).status).toBe(200);
    expect((await as('manager', `/files/${fileId}/download`)).status).toBeGreaterThanOrEqual(400);
  });

  it('of an HR-only document stays with HR', async () => {
    const fileId = await upload('owner', 'review.pdf');
    await file('owner', { employeeId: mike().id, fileId, visibility: 'hr_only' });
    expect((await as('member', `/files/${fileId}/download`)).status).toBeGreaterThanOrEqual(400);
  });
});

describe('the own employee record', () => {
  it('takes the personal fields and refuses a body with anything HR keeps, changing nothing', async () => {
    const before = structuredClone(mike().salary);
    const refused = await as('member', '/hrms/employees/me', 'PATCH', { phone: '+91 98', salary: { base: 1 } });
    expect(refused.status).toBe(403);
    expect(mike().salary).toEqual(before);
    expect(mike().phone).toBeUndefined();
    const taken = await as('member', '/hrms/employees/me', 'PATCH', { phone: ' +91 98 ', personalEmail: 'mike@home.test', gender: null });
    expect(taken.status).toBe(200);
    expect(mike()).toMatchObject({ phone: '+91 98', personalEmail: 'mike@home.test' });
  });
});

describe('a member’s photo', () => {
  async function photo(person: Person, resourceId: string) {
    const form = new FormData();
    form.append('file', new Blob(['png'], { type: 'image/png' }), 'me.png');
    form.append('resourceType', 'avatar');
    form.append('resourceId', resourceId);
    return call(server, '/files/upload', { token: await tokenOf(person), org: ACME, method: 'POST', raw: form });
  }
  const userId = (email: string) => server.app.store.users.byEmail(email)!.id;

  it('is filed by the member themself (or HR) and read by the whole organisation', async () => {
    const own = await photo('member', userId('mike.member@acme.test'));
    expect(own.status).toBe(201);
    expect((await as('manager', `/files/${own.body.id}/download`)).status).toBe(200);
    expect((await photo('member', userId('mona.manager@acme.test'))).status).toBe(403);
    expect((await photo('owner', userId('mike.member@acme.test'))).status).toBe(201);
  });
});
