import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { hrmsTestState } from '../../src/hrms/records.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

type Outcome = 'ok' | 400 | 403 | 404 | 409;
type Role = 'owner' | 'admin' | 'manager' | 'member' | 'guest' | 'outsider';
const ROLES: Role[] = ['owner', 'admin', 'manager', 'member', 'guest', 'outsider'];
const HR_ONLY: Record<Role, Outcome> = { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403 };
/** Policy readers: HR and members holding the view right; the manager's role has neither. */
const READERS: Record<Role, Outcome> = { owner: 'ok', admin: 'ok', manager: 403, member: 'ok', guest: 403, outsider: 403 };

const token = async (role: Role) => (await sessionFor(server, role === 'outsider' ? 'borealis' : role)).accessToken;
const as = async (role: Role, method: string, path: string, body?: unknown) => call(server, path, { method, token: await token(role), org: ACME, body });

const employeeOf = (email: string) => {
  const user = server.app.store.users.byEmail(email)!;
  return server.app.store.hrmsRecords.find((r) => r.family === 'employees' && r.userId === user.id && r.organisationId === ACME)!.id;
};
const mike = () => employeeOf('mike.member@acme.test');
const adam = () => employeeOf('adam.admin@acme.test');
const at = () => new Date().toISOString();

/** A policy straight in the store, with one version. */
function policy(status = 'draft', over: Record<string, unknown> = {}): string {
  return server.app.store.hrmsRecords.insert({
    organisationId: ACME, family: 'policies', title: 'Travel', category: 'Travel', status, audience: 'assigned', departmentId: null, signatureDueDate: '2027-01-31',
    versions: [{ id: 'ver-1', version: 1, body: '<p>Fly economy</p>', effectiveDate: '2026-01-01', createdAt: at(), published: status === 'published', acknowledgementText: null }],
    createdAt: at(), updatedAt: at(), ...over,
  }).id;
}

function assignment(policyId: string, employeeId: string, over: Record<string, unknown> = {}): string {
  return server.app.store.hrmsRecords.insert({
    organisationId: ACME, family: 'policy-assignments', policyId, policyVersionId: 'ver-1', employeeId, status: 'pending', assignedAt: at(), dueDate: '2027-01-31',
    signatures: [], reminderCount: 0, createdAt: at(), updatedAt: at(), ...over,
  }).id;
}

const signed = (employeeId: string) => assignment(policy('published'), employeeId, {
  status: 'signed', signedAt: '2026-03-14T10:00:00Z', signedDocument: Buffer.from('%PDF-1.4').toString('base64'),
  signatures: [{ id: 'sig-1', policyVersionId: 'ver-1', signedAt: '2026-03-14T10:00:00Z', signerName: 'Mike Member', signatureMethod: 'draw' }],
});

const acknowledged = (employeeId: string) => assignment(policy('published'), employeeId, { status: 'awaiting_signature', firstViewedAt: at(), acknowledgedAt: at() });
const typedSignature = { policyVersionId: 'ver-1', acknowledged: true, signerName: 'Mike Member', signatureMethod: 'type' };
/** Only the assignee acts on their assignment: HR reads theirs but is refused, others do not learn of it. */
const ONLY_MIKE: Record<Role, Outcome> = { owner: 403, admin: 403, manager: 403, member: 'ok', guest: 403, outsider: 403 };

/**
 * Who may call which policy route: every route against every role. "ok" is any 2xx. Removing any
 * access check of the policies or assignments turns a cell red.
 */
const ROUTES: Array<[string, string, () => string, unknown, Record<Role, Outcome>]> = [
  ['list policies', 'GET', () => '/hrms/policies', undefined, READERS],
  ['read a published policy', 'GET', () => `/hrms/policies/${policy('published')}`, undefined, READERS],
  // Drafts stay with HR: a reader without the manage right is not told one exists.
  ['read a draft policy', 'GET', () => `/hrms/policies/${policy('draft')}`, undefined, { ...READERS, member: 404 }],
  ['create a policy', 'POST', () => '/hrms/policies', { title: 'Travel' }, HR_ONLY],
  ['add a version', 'POST', () => `/hrms/policies/${policy('published')}/versions`, { body: 'New text' }, HR_ONLY],
  ['move a policy on', 'PATCH', () => `/hrms/policies/${policy('draft')}/status`, { status: 'review' }, HR_ONLY],
  ['assign a policy', 'POST', () => `/hrms/policies/${policy('published')}/assignments`, () => ({ employeeIds: [mike()] }), HR_ONLY],
  ['delete a policy', 'DELETE', () => `/hrms/policies/${policy('published')}`, undefined, HR_ONLY],
  ['list assignments', 'GET', () => '/hrms/policies/assignments', undefined, READERS],
  ['remind the member', 'POST', () => `/hrms/policies/assignments/${assignment(policy('published'), mike())}/remind`, undefined, HR_ONLY],
  ['the member’s signed document', 'GET', () => `/hrms/policies/assignments/${signed(mike())}/signed-document`, undefined, READERS],
  ['the member’s policy document', 'GET', () => `/hrms/policies/assignments/${assignment(policy('published'), mike())}/document`, undefined, READERS],
  ['another employee’s policy document', 'GET', () => `/hrms/policies/assignments/${assignment(policy('published'), adam())}/document`, undefined, { ...READERS, member: 404 }],
  // Viewing, acknowledging and signing are the assignee's own: HR reads but does not sign for them.
  ['view the member’s assignment', 'POST', () => `/hrms/policies/assignments/${assignment(policy('published'), mike())}/view`, undefined, ONLY_MIKE],
  ['acknowledge the member’s assignment', 'POST', () => `/hrms/policies/assignments/${assignment(policy('published'), mike())}/acknowledge`, { method: 'read' }, ONLY_MIKE],
  ['sign the member’s assignment', 'POST', () => `/hrms/policies/assignments/${acknowledged(mike())}/sign`, typedSignature, ONLY_MIKE],
  ['sign another employee’s assignment', 'POST', () => `/hrms/policies/assignments/${acknowledged(adam())}/sign`, typedSignature, { ...READERS, owner: 403, member: 404 }],
  ['another employee’s signed document', 'GET', () => `/hrms/policies/assignments/${signed(adam())}/signed-document`, undefined, { ...READERS, member: 404 }],
];

describe('who may call which policy route', () => {
  const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => ROLES.map((role) => [name, role, method, path, body, outcomes[role]] as const));
  it.each(cases)('%s as %s', async (_name, role, method, path, body, outcome) => {
    const answer = await as(role, method, path(), typeof body === 'function' ? body() : body);
    if (outcome === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
    else expect(answer.status, JSON.stringify(answer.body)).toBe(outcome);
  });
});

describe('the policy workflow', () => {
  it('creates version 1 as a draft, moves step by step and publishing assigns the audience once', async () => {
    const created = await as('admin', 'POST', '/hrms/policies', { title: ' Code of Conduct ', category: 'Compliance', audience: 'all', body: '<p>Be kind</p>', signatureDueDate: '2027-02-01' });
    expect(created.status).toBe(201);
    const p = created.body as { id: string; title: string; status: string; versions: Array<{ version: number; published: boolean }> };
    expect(p).toMatchObject({ title: 'Code of Conduct', status: 'draft', versions: [{ version: 1, published: false }] });

    expect((await as('admin', 'PATCH', `/hrms/policies/${p.id}/status`, { status: 'archived' })).status).toBe(409);
    expect((await as('admin', 'PATCH', `/hrms/policies/${p.id}/status`, { status: 'review' })).status).toBe(200);
    const published = await as('admin', 'PATCH', `/hrms/policies/${p.id}/status`, { status: 'published', signatureDueDate: '2027-02-01' });
    expect(published.body).toMatchObject({ status: 'published', versions: [{ published: true }] });

    const active = server.app.store.hrmsRecords.list((r) => r.family === 'employees' && r.organisationId === ACME && r.status === 'active').length;
    const list = (await as('admin', 'GET', `/hrms/policies/assignments?policyId=${p.id}`)).body as Array<{ status: string; dueDate: string }>;
    expect(list).toHaveLength(active);
    expect(list.every((a) => a.status === 'pending' && a.dueDate === '2027-02-01')).toBe(true);
    const mikeUser = server.app.store.users.byEmail('mike.member@acme.test')!;
    expect(server.app.store.notifications.list((n) => n.userId === mikeUser.id && n.resourceType === 'policy-assignment')).toHaveLength(1);

    // The member reads only their own assignment.
    const own = (await as('member', 'GET', '/hrms/policies/assignments')).body as Array<{ employee: { id: string } }>;
    expect(own.map((a) => a.employee.id)).toEqual([mike()]);

    // Assigning someone who already holds the version adds nothing.
    expect((await as('admin', 'POST', `/hrms/policies/${p.id}/assignments`, { employeeIds: [mike()] })).body).toMatchObject({ assigned: 0 });
  });

  it('publishing needs a signature due date', async () => {
    const id = policy('review', { signatureDueDate: null });
    const answer = await as('admin', 'PATCH', `/hrms/policies/${id}/status`, { status: 'published' });
    expect(answer.status).toBe(400);
    expect(server.app.store.hrmsRecords.get(id)!.status).toBe('review');
  });

  it('editing a published version 3 adds version 4 and returns it to review', async () => {
    const id = policy('published', {
      versions: [3, 2, 1].map((n) => ({ id: `v${n}`, version: n, body: 'x', effectiveDate: '2026-01-01', createdAt: at(), published: true, acknowledgementText: null })),
    });
    const answer = await as('admin', 'POST', `/hrms/policies/${id}/versions`, { body: 'Dear &lt;Employee Name&gt;', effectiveDate: '2026-06-01' });
    expect(answer.body).toMatchObject({ status: 'review', versions: [{ version: 4, published: false, effectiveDate: '2026-06-01' }, { version: 3 }, { version: 2 }, { version: 1 }] });
    expect((await as('admin', 'POST', `/hrms/policies/${policy('archived')}/versions`, { body: 'x' })).status).toBe(409);
  });

  it('reminds open assignments only and counts them', async () => {
    const id = assignment(policy('published'), mike());
    const answer = await as('admin', 'POST', `/hrms/policies/assignments/${id}/remind`);
    expect(answer.body).toMatchObject({ reminderCount: 1 });
    expect((await as('admin', 'POST', `/hrms/policies/assignments/${signed(mike())}/remind`)).status).toBe(409);
  });

  it('moves open assignments past their deadline to overdue in the organisation day', async () => {
    hrmsTestState.now = '2027-02-01T10:00:00Z';
    const p = policy('published');
    const late = assignment(p, mike(), { dueDate: '2027-01-31' });
    const today = assignment(p, adam(), { dueDate: '2027-02-01' });
    const list = (await as('admin', 'GET', '/hrms/policies/assignments')).body as Array<{ id: string; status: string }>;
    expect(list.find((a) => a.id === late)!.status).toBe('overdue');
    expect(list.find((a) => a.id === today)!.status).toBe('pending');
  });

  it('answers the signed document and its signer', async () => {
    const answer = await as('admin', 'GET', `/hrms/policies/assignments/${signed(mike())}/signed-document`);
    expect(answer.body).toEqual({ document: Buffer.from('%PDF-1.4').toString('base64'), signerName: 'Mike Member' });
    expect((await as('admin', 'GET', `/hrms/policies/assignments/${assignment(policy('published'), mike())}/signed-document`)).status).toBe(404);
  });

  it('deleting a policy removes its assignments', async () => {
    const p = policy('published');
    assignment(p, mike());
    expect((await as('admin', 'DELETE', `/hrms/policies/${p}`)).status).toBeLessThan(300);
    expect(server.app.store.hrmsRecords.list((r) => r.policyId === p)).toHaveLength(0);
  });

  it.each([
    ['a blank title', { title: '  ' }],
    ['an unknown audience', { title: 'T', audience: 'everyone' }],
    ['a department of no one', { title: 'T', audience: 'department', departmentId: 'nope' }],
    ['a bad due date', { title: 'T', signatureDueDate: '2027-02-30' }],
    ['a body that is not text', { title: 'T', body: { html: 1 } }],
  ])('refuses %s and keeps nothing', async (_name, body) => {
    const before = server.app.store.hrmsRecords.list((r) => r.family === 'policies').length;
    const answer = await as('admin', 'POST', '/hrms/policies', body);
    expect(answer.status).toBe(400);
    expect((answer.body as { message: string }).message).toMatch(/title|audience|departmentId|signatureDueDate|body/);
    expect(server.app.store.hrmsRecords.list((r) => r.family === 'policies')).toHaveLength(before);
  });

  it.each([
    ['no employees', { employeeIds: [] }],
    ['an employee of another organisation', { employeeIds: ['someone-else'] }],
  ])('refuses to assign %s', async (_name, body) => {
    expect((await as('admin', 'POST', `/hrms/policies/${policy('published')}/assignments`, body)).status).toBe(400);
  });
});

describe('signing a policy', () => {
  // A 1×1 PNG.
  const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==', 'base64');
  const image = (assignmentId: string, over: Record<string, unknown> = {}) => {
    const user = server.app.store.users.byEmail('mike.member@acme.test')!;
    const file = server.app.store.files.insert({
      organisationId: ACME, uploaderId: user.id, originalName: 'company-policy-signature.png', mimeType: 'image/png', size: PNG.length, status: 'processed',
      resourceType: 'policy_signature', resourceId: assignmentId, metadata: { scan: { status: 'clean' } }, createdAt: at(), updatedAt: at(), ...over,
    } as never) as { id: string };
    server.app.store.blobs.set(file.id, PNG);
    return file.id;
  };
  const pdfText = (base64: string) => Buffer.from(base64, 'base64').toString('latin1');

  it('views, acknowledges and signs with a drawn image, storing a signed PDF HR can download', async () => {
    const id = assignment(policy('published'), mike());
    const viewed = await as('member', 'POST', `/hrms/policies/assignments/${id}/view`);
    expect((viewed.body as { firstViewedAt: string }).firstViewedAt).toBeTruthy();
    const doc = await as('member', 'GET', `/hrms/policies/assignments/${id}/document`);
    expect(pdfText((doc.body as { document: string }).document).startsWith('%PDF-')).toBe(true);

    // Signing before acknowledging is refused.
    expect((await as('member', 'POST', `/hrms/policies/assignments/${id}/sign`, typedSignature)).status).toBe(409);
    const ack = await as('member', 'POST', `/hrms/policies/assignments/${id}/acknowledge`, { method: 'read' });
    expect(ack.body).toMatchObject({ status: 'awaiting_signature' });

    const signedAnswer = await as('member', 'POST', `/hrms/policies/assignments/${id}/sign`, { ...typedSignature, signatureMethod: 'draw', signatureFileId: image(id) });
    expect(signedAnswer.status, JSON.stringify(signedAnswer.body)).toBe(200);
    expect(signedAnswer.body).toMatchObject({ status: 'signed', signatures: [{ policyVersionId: 'ver-1', signerName: 'Mike Member', signatureMethod: 'draw' }] });
    const download = await as('admin', 'GET', `/hrms/policies/assignments/${id}/signed-document`);
    expect(download.body).toMatchObject({ signerName: 'Mike Member' });
    const { PDFDocument } = await import('pdf-lib');
    const pdf = await PDFDocument.load(Buffer.from((download.body as { document: string }).document, 'base64'));
    expect(pdf.getPageCount()).toBe(2);

    // Signed once: a second signature is refused.
    expect((await as('member', 'POST', `/hrms/policies/assignments/${id}/sign`, typedSignature)).status).toBe(409);
  });

  it.each([
    ['a version that is not the assigned one', () => ({ ...typedSignature, policyVersionId: 'ver-2' }), {}, 409],
    ['acknowledged not true', () => ({ ...typedSignature, acknowledged: false }), {}, 400],
    ['a blank signer name', () => ({ ...typedSignature, signerName: '  ' }), {}, 400],
    ['an unknown method', () => ({ ...typedSignature, signatureMethod: 'stamp' }), {}, 400],
    ['a drawn signature without a file', () => ({ ...typedSignature, signatureMethod: 'draw' }), {}, 400],
    ['an image whose scan is not clean', (id: string) => ({ ...typedSignature, signatureMethod: 'upload', signatureFileId: image(id, { metadata: { scan: { status: 'infected' } } }) }), {}, 409],
    ['an image still being scanned', (id: string) => ({ ...typedSignature, signatureMethod: 'upload', signatureFileId: image(id, { status: 'pending', metadata: {} }) }), {}, 409],
    ['an image filed under another assignment', () => ({ ...typedSignature, signatureMethod: 'upload', signatureFileId: image('other') }), {}, 400],
    ['no due date', () => typedSignature, { dueDate: null }, 409],
    ['a withdrawn assignment', () => typedSignature, { status: 'withdrawn' }, 409],
  ])('refuses %s and keeps the assignment unsigned', async (_name, body, over, status) => {
    const id = assignment(policy('published'), mike(), { status: 'awaiting_signature', acknowledgedAt: at(), ...over });
    const answer = await as('member', 'POST', `/hrms/policies/assignments/${id}/sign`, body(id));
    expect(answer.status, JSON.stringify(answer.body)).toBe(status);
    expect(server.app.store.hrmsRecords.get(id)!.signedAt ?? null).toBeNull();
  });

  it('does not act on a version that is not published', async () => {
    const id = assignment(policy('review'), mike());
    expect((await as('member', 'POST', `/hrms/policies/assignments/${id}/view`)).status).toBe(409);
    const p = policy('published', { versions: [{ id: 'ver-1', version: 1, body: 'x', effectiveDate: '2026-01-01', createdAt: at(), published: false, acknowledgementText: null }] });
    expect((await as('member', 'POST', `/hrms/policies/assignments/${assignment(p, mike())}/acknowledge`, { method: 'read' })).status).toBe(409);
  });

  it('prints a typed signature and a body holding text outside Latin-1', async () => {
    const p = policy('published', { versions: [{ id: 'ver-1', version: 1, body: '<p>Dear &lt;Employee&gt; — 東京 ✓</p><ul><li>One</li></ul>', effectiveDate: '2026-01-01', createdAt: at(), published: true, acknowledgementText: 'I agree.' }] });
    const id = assignment(p, mike(), { status: 'awaiting_signature', acknowledgedAt: at() });
    const answer = await as('member', 'POST', `/hrms/policies/assignments/${id}/sign`, typedSignature);
    expect(answer.status, JSON.stringify(answer.body)).toBe(200);
  });
});

describe('the policy body as printed', () => {
  it.each([
    ['<p>a &lt; b</p><p>c</p>', ['a < b', 'c']],
    ['<ul><li>One</li><li>Two</li></ul>', ['• One', '• Two']],
    ['<p>x</p><script>alert(1)</script>', ['x']],
    ['Plain\n\n\n\nlines', ['Plain', '', 'lines']],
  ])('%s', async (body, lines) => {
    const { bodyLines } = await import('../../src/hrms/policies/documents.ts');
    expect(bodyLines(body)).toEqual(lines);
  });
});

describe('filing a signature image', () => {
  it.each([
    ['the member under their own assignment', 'member', () => mike(), 200],
    ['the member under another employee’s assignment', 'member', () => adam(), 400],
    ['HR under the member’s assignment', 'admin', () => mike(), 400],
  ] as const)('%s', async (_name, role, employee, status) => {
    const id = assignment(policy('published'), employee());
    const answer = await as(role, 'POST', '/files/presign-upload', { fileName: 'company-policy-signature.png', mimeType: 'image/png', size: 1, sha256: 'a'.repeat(64), resourceType: 'policy_signature', resourceId: id });
    if (status === 200) expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
    else expect(answer.status, JSON.stringify(answer.body)).toBe(status);
  });
});
