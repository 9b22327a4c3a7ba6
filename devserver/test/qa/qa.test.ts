import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from '../harness.ts';

const WEBSITE = 'ce8a63f9-88cb-4874-9cdb-9def23e11ad0';
const MOBILE = '7a1e2b3c-4d5e-4f60-8a71-b8c9d0e1f203';
const PORTAL = '8b2f3c4d-5e6f-4071-9b82-c9d0e1f20314';
const BUGS = {
  login: 'b0000000-0000-4000-8000-0000000000b1',
  footer: 'b0000000-0000-4000-8000-0000000000b2',
  token: 'b0000000-0000-4000-8000-0000000000b3',
  invoice: 'b0000000-0000-4000-8000-0000000000b5',
  audit: 'b0000000-0000-4000-8000-0000000000b6',
};

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

async function as(person: Person) {
  const session = await sessionFor(server, person);
  const req = (path: string, options: { method?: string; body?: unknown } = {}) => call(server, path, { ...options, token: session.accessToken, org: ACME });
  return { ...session, req };
}
const qa = (project: string, rest = '') => `/projects/${project}/qa${rest}`;

describe('QA module', () => {
  it.each([
    ['owner', WEBSITE, 'QA_LEAD', false, 'qa.delete'],
    ['manager', WEBSITE, 'QA_ENGINEER', false, 'qa.manage_visibility'],
    ['member', WEBSITE, 'DEVELOPER', false, 'qa.change_status'],
    ['external', PORTAL, 'EXTERNAL_REPORTER', true, 'qa.create'],
  ] as const)('gives %s its role and keys in the project', async (person, project, capability, external, key) => {
    const { status, body } = await (await as(person)).req(qa(project));
    expect(status).toBe(200);
    expect(body).toMatchObject({ enabled: true, capability, external });
    expect(body.permissions).toContain(key);
  });

  it('gives an external reporter no internal right', async () => {
    const { body } = await (await as('external')).req(qa(PORTAL));
    for (const key of ['qa.edit', 'qa.assign', 'qa.delete', 'qa.change_status', 'qa.manage_visibility', 'qa.ai_use']) expect(body.permissions).not.toContain(key);
  });

  it('refuses the calls of a project whose QA is off, and the lead turns it on', async () => {
    const adam = await as('admin');
    expect((await adam.req(qa(MOBILE))).body.enabled).toBe(false);
    expect((await adam.req(qa(MOBILE, '/bugs'))).status).toBe(409);
    const mike = await as('member');
    expect((await mike.req(qa(MOBILE, '/settings'), { method: 'PATCH', body: { enabled: true } })).status).toBe(403);
    expect((await adam.req(qa(MOBILE, '/settings'), { method: 'PATCH', body: { enabled: 'yes' } })).status).toBe(400);
    expect((await adam.req(qa(MOBILE, '/settings'), { method: 'PATCH', body: { enabled: true } })).status).toBe(204);
    expect((await adam.req(qa(MOBILE, '/bugs'))).body).toEqual({ items: [] });
  });
});

describe('bugs', () => {
  it('files a bug with the next key of the project, status new, reporter the caller', async () => {
    const mike = await as('member');
    const { status, body } = await mike.req(qa(WEBSITE, '/bugs'), { body: { title: '  Checkout crashes  ', labels: ['ui', 'login'], severity: 'blocker' } });
    expect(status).toBe(201);
    expect(body).toMatchObject({ bugKey: 'WR-5', title: 'Checkout crashes', status: 'new', severity: 'blocker', priority: 'medium', type: 'bug', reporterId: mike.userId, visibility: 'internal', labels: ['ui', 'login'] });
    expect((await mike.req(qa(WEBSITE, '/bugs/WR-5'))).body.id).toBe(body.id);
  });

  it.each([
    [{ title: '' }, 'title should not be empty'],
    [{ title: 'x', severity: 'huge' }, 'severity must be one of'],
    [{ title: 'x', assigneeId: 'b0000000-0000-4000-8000-0000000000b1' }, 'assigneeId must name a QA member'],
    [{ title: 'x', status: 'closed' }, 'status is set by the server'],
    [{ title: 'x', classification: 'security' }, 'classification is set by the server'],
  ])('refuses %j with a clear error and stores nothing', async (body, message) => {
    const mike = await as('member');
    const answer = await mike.req(qa(WEBSITE, '/bugs'), { body });
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(message);
    expect((await mike.req(qa(WEBSITE, '/bugs'))).body.items).toHaveLength(4);
  });

  it('finds a bug by id or by key, and answers 404 for another project\'s key', async () => {
    const mike = await as('member');
    expect((await mike.req(qa(WEBSITE, `/bugs/${BUGS.login}`))).body.bugKey).toBe('WR-1');
    expect((await mike.req(qa(WEBSITE, '/bugs/WR-1'))).body.id).toBe(BUGS.login);
    expect((await mike.req(qa(WEBSITE, '/bugs/PP-1'))).status).toBe(404);
    expect((await mike.req(qa(WEBSITE, '/bugs/..%2F..'))).status).toBe(404);
  });

  it('lists the caller\'s bugs across projects with the project name', async () => {
    const mike = await as('member');
    const { body } = await mike.req('/qa/my-bugs');
    expect(body.items.map((b: { bugKey: string }) => b.bugKey).sort()).toEqual(['WR-1', 'WR-2', 'WR-3', 'WR-4']);
    expect(body.items[0].projectName).toBe('Website relaunch');
  });

  it('keeps a deleted bug for the audit but out of every list and lookup', async () => {
    const olivia = await as('owner');
    const mike = await as('member');
    expect((await mike.req(qa(WEBSITE, `/bugs/${BUGS.footer}`), { method: 'DELETE' })).status).toBe(403);
    expect((await olivia.req(qa(WEBSITE, `/bugs/${BUGS.footer}`), { method: 'DELETE' })).status).toBe(204);
    expect((await olivia.req(qa(WEBSITE, `/bugs/${BUGS.footer}`))).status).toBe(404);
    expect(server.app.store.qaBugs.get(BUGS.footer)?.deletedBy).toBe(olivia.userId);
  });
});

describe('workflow', () => {
  it('moves a bug along the transitions the caller\'s role allows and records it', async () => {
    const olivia = await as('owner');
    const mike = await as('member');
    const created = (await mike.req(qa(WEBSITE, '/bugs'), { body: { title: 'Broken link' } })).body;
    for (const status of ['triaged', 'assigned']) expect((await olivia.req(qa(WEBSITE, `/bugs/${created.id}/status`), { body: { status } })).status).toBe(204);
    const bug = (await olivia.req(qa(WEBSITE, `/bugs/${created.id}`))).body;
    expect(bug.status).toBe('assigned');
    const activity = (await olivia.req(qa(WEBSITE, `/bugs/${created.id}/activity?`))).body.items;
    expect(activity[0]).toMatchObject({ action: 'status.changed', field: 'status', oldValue: 'triaged', newValue: 'assigned', actorId: olivia.userId });
  });

  it.each([
    ['member', 'new', 'triaged'],
    ['owner', 'new', 'closed'],
    ['owner', 'new', 'made_up'],
  ] as const)('refuses %s moving a bug from %s to %s with the reason, and changes nothing', async (person, _from, status) => {
    const caller = await as(person);
    const answer = await caller.req(qa(WEBSITE, `/bugs/${BUGS.footer}/status`), { body: { status } });
    expect(answer.status).toBe(409);
    expect(answer.body).toMatchObject({ code: 'QA_TRANSITION_NOT_ALLOWED', message: expect.stringContaining('does not allow') });
    expect(server.app.store.qaBugs.get(BUGS.footer)!.status).toBe('new');
    expect(server.app.store.qaActivity.count((a) => a.bugId === BUGS.footer)).toBe(0);
  });

  it('lets the assignee move their bug by the actor rule', async () => {
    const mike = await as('member');
    expect((await mike.req(qa(WEBSITE, `/bugs/${BUGS.login}/status`), { body: { status: 'fix_ready' } })).status).toBe(204);
  });

  it('answers the workflow the client offers from', async () => {
    const { body } = await (await as('member')).req(qa(WEBSITE, '/workflow'));
    expect(body.statuses).toHaveLength(15);
    expect(body.transitions).toContainEqual({ from: 'new', to: 'triaged', roles: ['QA_LEAD', 'QA_ENGINEER'] });
  });
});

describe('external reporters', () => {
  it('see only client-visible bugs, with the external status and no internal field', async () => {
    const erin = await as('external');
    const { body } = await erin.req('/qa/my-bugs');
    expect(body.items.map((b: { bugKey: string }) => b.bugKey)).toEqual(['PP-1']);
    expect(body.items[0]).toMatchObject({ externalStatus: 'In progress', status: 'new', assigneeId: null, classification: null, labels: [] });
    expect((await erin.req(qa(PORTAL, `/bugs/${BUGS.audit}`))).status).toBe(404);
  });

  it('never read internal comments or the history', async () => {
    const olivia = await as('owner');
    const erin = await as('external');
    await olivia.req(qa(PORTAL, `/bugs/${BUGS.invoice}/comments`), { body: { content: 'Root cause: cache key', visibility: 'internal' } });
    await olivia.req(qa(PORTAL, `/bugs/${BUGS.invoice}/comments`), { body: { content: 'We are on it', visibility: 'client_visible' } });
    expect((await erin.req(qa(PORTAL, `/bugs/${BUGS.invoice}/comments?`))).body.items.map((c: { content: string }) => c.content)).toEqual(['We are on it']);
    expect((await olivia.req(qa(PORTAL, `/bugs/${BUGS.invoice}/comments?`))).body.items).toHaveLength(2);
    expect((await erin.req(qa(PORTAL, `/bugs/${BUGS.invoice}/activity?`))).body).toEqual({ items: [] });
  });

  it('report bugs the client can follow, and cannot set internal fields', async () => {
    const erin = await as('external');
    const created = await erin.req(qa(PORTAL, '/bugs'), { body: { title: 'Logo is blurry' } });
    expect(created.body).toMatchObject({ visibility: 'client_visible', externalStatus: 'Received', reporterExternalName: expect.any(String) });
    const refused = await erin.req(qa(PORTAL, '/bugs'), { body: { title: 'x', releaseName: 'v2', visibility: 'internal' } });
    expect(refused.status).toBe(400);
    expect(refused.body.message).toBe('External reporters cannot set releaseName, visibility');
  });

  it('add only client-visible comments and cannot move or change bugs', async () => {
    const erin = await as('external');
    await erin.req(qa(PORTAL, `/bugs/${BUGS.invoice}/comments`), { body: { content: 'Still broken', visibility: 'internal' } });
    expect(server.app.store.qaComments.find((c) => c.content === 'Still broken')!.visibility).toBe('client_visible');
    expect((await erin.req(qa(PORTAL, `/bugs/${BUGS.invoice}/status`), { body: { status: 'in_progress' } })).status).toBe(403);
    expect((await erin.req(qa(PORTAL, `/bugs/${BUGS.invoice}`), { method: 'PATCH', body: { title: 'x' } })).status).toBe(403);
  });
});

describe('security sharing', () => {
  it.each([
    ['classification', BUGS.token, {}],
    ['type', BUGS.footer, { type: 'security' }],
  ])('refuses sharing a security bug (by %s) with the client unless confirmed', async (_by, bugId, extra) => {
    const olivia = await as('owner');
    const bug = (id: string) => server.app.store.qaBugs.get(id)!;
    if (Object.keys(extra).length) await olivia.req(qa(WEBSITE, `/bugs/${bugId}`), { method: 'PATCH', body: extra });
    const refused = await olivia.req(qa(WEBSITE, `/bugs/${bugId}`), { method: 'PATCH', body: { visibility: 'client_visible' } });
    expect(refused.status).toBe(400);
    expect(bug(bugId).visibility).toBe('internal');
    expect((await olivia.req(qa(WEBSITE, `/bugs/${bugId}`), { method: 'PATCH', body: { visibility: 'client_visible', confirmSecurityShare: true } })).status).toBe(204);
    expect(bug(bugId).visibility).toBe('client_visible');
  });

  it('refuses creating a client-visible security bug without the confirmation', async () => {
    const olivia = await as('owner');
    expect((await olivia.req(qa(WEBSITE, '/bugs'), { body: { title: 'XSS in search', type: 'security', visibility: 'client_visible' } })).status).toBe(400);
    expect((await olivia.req(qa(WEBSITE, '/bugs'), { body: { title: 'XSS in search', type: 'security', visibility: 'client_visible', confirmSecurityShare: true } })).body.classification).toBe('security');
  });
});

describe('changes that share a security bug or link bugs', () => {
  it('treats retyping a client-visible bug as a security bug as sharing one: the visibility right and the confirmation', async () => {
    const olivia = await as('owner');
    const mike = await as('member');
    const bug = () => server.app.store.qaBugs.get(BUGS.footer)!;
    expect((await olivia.req(qa(WEBSITE, `/bugs/${BUGS.footer}`), { method: 'PATCH', body: { visibility: 'client_visible', confirmSecurityShare: true } })).status).toBe(204);
    const developer = await mike.req(qa(WEBSITE, `/bugs/${BUGS.footer}`), { method: 'PATCH', body: { type: 'security', confirmSecurityShare: true } });
    expect(developer).toMatchObject({ status: 403, body: { message: 'You do not have permission to share a security bug with the client' } });
    const unconfirmed = await olivia.req(qa(WEBSITE, `/bugs/${BUGS.footer}`), { method: 'PATCH', body: { type: 'security' } });
    expect(unconfirmed).toMatchObject({ status: 400, body: { code: 'QA_SECURITY_SHARE_UNCONFIRMED' } });
    expect(bug()).toMatchObject({ type: 'ui_issue', classification: null });
    expect((await olivia.req(qa(WEBSITE, `/bugs/${BUGS.footer}`), { method: 'PATCH', body: { type: 'security', confirmSecurityShare: true } })).status).toBe(204);
    expect(bug()).toMatchObject({ type: 'security', classification: 'security', visibility: 'client_visible' });
    // Already a shared security bug: other changes ask nothing more.
    expect((await mike.req(qa(WEBSITE, `/bugs/${BUGS.footer}`), { method: 'PATCH', body: { title: 'Footer leaks the build id' } })).status).toBe(204);
  });

  it('never lets parent links form a loop', async () => {
    const olivia = await as('owner');
    const patch = (id: string, parentBugId: string | null) => olivia.req(qa(WEBSITE, `/bugs/${id}`), { method: 'PATCH', body: { parentBugId } });
    expect(await patch(BUGS.login, BUGS.login)).toMatchObject({ status: 400, body: { message: 'parentBugId must not be this bug or one of its subtasks' } });
    expect((await patch(BUGS.footer, BUGS.login)).status).toBe(204);
    expect((await patch(BUGS.token, BUGS.footer)).status).toBe(204);
    expect((await patch(BUGS.login, BUGS.token)).status).toBe(400);
    expect(server.app.store.qaBugs.get(BUGS.login)!.parentBugId).toBeNull();
    expect((await patch(BUGS.token, null)).status).toBe(204);
    expect(server.app.store.qaBugs.get(BUGS.token)!.parentBugId).toBeNull();
    expect((await patch(BUGS.login, BUGS.token)).status).toBe(204);
  });
});

describe('bulk changes, duplicates and AI', () => {
  it('answers one result per bug, in order', async () => {
    const olivia = await as('owner');
    const { status, body } = await olivia.req(qa(WEBSITE, '/bulk'), { body: { bugIds: [BUGS.login, BUGS.invoice, 'nope', BUGS.footer], action: 'priority', value: 'high' } });
    expect(status).toBe(200);
    expect(body.results).toEqual([{ ok: true }, { ok: false }, { ok: false }, { ok: true }]);
    expect(server.app.store.qaBugs.get(BUGS.footer)!.priority).toBe('high');
    expect(server.app.store.qaBugs.get(BUGS.invoice)!.priority).toBe('high');
  });

  it('fails every bug of a bulk change the caller may not make', async () => {
    const mike = await as('member');
    const { body } = await mike.req(qa(WEBSITE, '/bulk'), { body: { bugIds: [BUGS.login], action: 'assign', value: mike.userId } });
    expect(body.results).toEqual([{ ok: false }]);
  });

  it('scores similar titles as likely duplicates and leaves out the excluded bug', async () => {
    const mike = await as('member');
    const { body } = await mike.req(qa(WEBSITE, '/bugs/duplicates'), { body: { title: 'Login button does not work in Safari' } });
    expect(body.items[0]).toMatchObject({ bugKey: 'WR-1', title: 'Login button does nothing on Safari' });
    expect(body.items[0].score).toBeGreaterThan(0.7);
    expect(body.items.every((c: { score: number }) => c.score <= 1)).toBe(true);
    expect((await mike.req(qa(WEBSITE, '/bugs/duplicates'), { body: { title: 'Login button does not work in Safari', excludeBugId: BUGS.login } })).body.items).toEqual([]);
  });

  it('answers canned AI help for members and refuses external users', async () => {
    const mike = await as('member');
    const { body } = await mike.req(qa(WEBSITE, `/bugs/${BUGS.login}/ai`), { body: { action: 'summarize' } });
    expect(body.result).toContain('Login button does nothing on Safari');
    expect((await (await as('external')).req(qa(PORTAL, `/bugs/${BUGS.invoice}/ai`), { body: { action: 'summarize' } })).status).toBe(403);
  });
});

describe('bad input', () => {
  it('attaches only a file the caller uploaded, and refuses anything else with a clear error', async () => {
    const mike = await as('member');
    const olivia = await as('owner');
    const file = server.app.store.files.insert({ organisationId: ACME, uploaderId: olivia.userId, originalName: 'x.png', mimeType: 'image/png', size: 1, status: 'processed' } as never);
    for (const fileId of [file.id, 'not-an-id', '../../etc/passwd']) {
      const answer = await mike.req(qa(WEBSITE, `/bugs/${BUGS.login}/attachments`), { body: { fileId, visibility: 'internal' } });
      expect(answer.status).toBe(400);
      expect(answer.body.message).toBe('fileId must name a file you uploaded');
    }
    expect(server.app.store.qaAttachments.count()).toBe(0);
    expect((await olivia.req(qa(WEBSITE, `/bugs/${BUGS.login}/attachments`), { body: { fileId: file.id, visibility: 'client_visible' } })).status).toBe(204);
  });

  it.each([
    [{ bugIds: 'all', action: 'priority', value: 'high' }, 'bugIds must be an array'],
    [{ bugIds: Array(501).fill(BUGS.login), action: 'priority', value: 'high' }, 'bugIds must contain no more than 500 elements'],
    [{ bugIds: [BUGS.login], action: 'delete', value: null }, 'action must be one of'],
  ])('refuses the bulk change %#', async (body, message) => {
    const answer = await (await as('owner')).req(qa(WEBSITE, '/bulk'), { body });
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(message);
  });
});

