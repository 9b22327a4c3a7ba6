import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, CHANNELS, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

async function as(person: Person) {
  const { accessToken } = await sessionFor(server, person);
  return (path: string, options: { method?: string; body?: unknown } = {}) => call(server, path, { token: accessToken, org: ACME, ...options });
}

describe('tutorials', () => {
  it.each([
    ['member', ['getting-started', 'workspace-tour', 'channels-guide', 'video-intro', 'apply-for-leave'], 'Member'],
    ['guest', ['getting-started', 'workspace-tour', 'channels-guide', 'video-intro'], 'Guest'],
    ['owner', ['getting-started', 'workspace-tour', 'channels-guide', 'video-intro', 'apply-for-leave', 'roles-and-permissions'], 'Owner'],
  ] as const)('lists for the %s the tutorials its role opens', async (person, slugs, roleName) => {
    const get = await as(person);
    const answer = await get('/tutorials');
    expect(answer.body.tutorials.map((t: { slug: string }) => t.slug)).toEqual(slugs);
    expect(answer.body.context).toMatchObject({ roleName, counts: { total: slugs.length, completed: 0, inProgress: 0, notStarted: slugs.length } });
    expect(answer.body.tutorials[0]).not.toHaveProperty('needs');
  });

  it('keeps progress per member: start, steps, completion', async () => {
    const mike = await as('member');
    expect((await mike('/tutorials/tut-getting-started/start', { method: 'POST' })).body.status).toBe('in_progress');
    await mike('/tutorials/tut-getting-started/progress', { method: 'PUT', body: { tutorialId: 'tut-getting-started', completedSteps: [2, 0, 2] } });
    const one = await mike('/tutorials/getting-started');
    expect(one.body.progress).toEqual({ completedSteps: [0, 2] });
    await mike('/tutorials/tut-getting-started/complete', { method: 'POST' });
    expect((await mike('/tutorials')).body.context.counts).toMatchObject({ completed: 1, notStarted: 4 });
    const mona = await as('manager');
    expect((await mona('/tutorials/getting-started')).body.tutorial.status).toBe('not_started');
  });

  it.each([
    [{ currentStep: -1 }, /currentStep/],
    [{ completedSteps: ['x'] }, /completedSteps/],
    [{ status: 'done' }, /status/],
  ])('refuses progress %j and keeps the saved one', async (body, message) => {
    const mike = await as('member');
    await mike('/tutorials/tut-getting-started/progress', { method: 'PUT', body: { completedSteps: [1] } });
    const answer = await mike('/tutorials/tut-getting-started/progress', { method: 'PUT', body });
    expect(answer.status).toBe(400);
    expect(answer.body.message).toMatch(message);
    expect((await mike('/tutorials/getting-started')).body.progress.completedSteps).toEqual([1]);
  });

  it('hides a tutorial the role does not open and answers the assistant with citations', async () => {
    const guest = await as('guest');
    expect((await guest('/tutorials/roles-and-permissions')).status).toBe(404);
    const mike = await as('member');
    const answer = await mike('/tutorials/assistant', { method: 'POST', body: { question: 'How do I apply for leave?', moduleId: 'hrms' } });
    expect(answer.body.citations).toEqual([{ slug: 'apply-for-leave', title: 'Apply for leave' }]);
  });
});

describe('tickets', () => {
  const ticket = { subject: 'Cannot upload', description: 'The upload stops at 90 %.', category: 'Technical issue', priority: 'high', assigneeRoleId: 'role-org_admin' };

  it('files a new ticket and lists it only to the member who raised it (the role holders aside)', async () => {
    const mike = await as('member');
    const made = await mike(`/organisations/${ACME}/tickets`, { method: 'POST', body: ticket });
    expect(made.status).toBe(201);
    expect(made.body).toMatchObject({ ...ticket, status: 'new', attachments: [], requesterId: server.app.store.users.byEmail('mike.member@acme.test')!.id, assigneeRole: { name: 'org_admin', description: 'Organisation administrator' } });
    expect((await mike(`/organisations/${ACME}/tickets`)).body.map((t: { id: string }) => t.id)).toEqual([made.body.id]);
    const mona = await as('manager');
    expect((await mona(`/organisations/${ACME}/tickets`)).body).toEqual([]);
  });

  it.each([
    [{ ...ticket, subject: '' }, /subject/],
    [{ ...ticket, category: 'Urgent stuff' }, /category must be one of/],
    [{ ...ticket, priority: 'critical' }, /priority must be one of/],
    [{ ...ticket, assigneeRoleId: 'role-member' }, /assignable role/],
    [{ ...ticket, attachments: [{ fileId: '00000000-0000-4000-8000-000000000000', name: 'x' }] }, /uploaded files/],
  ])('refuses %j with a clear 400 and files nothing', async (body, message) => {
    const mike = await as('member');
    const answer = await mike(`/organisations/${ACME}/tickets`, { method: 'POST', body });
    expect(answer.status).toBe(400);
    expect(answer.body.message).toMatch(message);
    expect((await mike(`/organisations/${ACME}/tickets`)).body).toEqual([]);
  });

  it('refuses to attach a file of a channel the member cannot read', async () => {
    const olivia = await sessionFor(server, 'owner');
    const form = new FormData();
    form.append('file', new Blob(['board minutes'], { type: 'text/plain' }), 'minutes.txt');
    form.append('resourceType', 'channel');
    form.append('resourceId', CHANNELS.leadership); // Mike is not in it
    const upload = await call(server, '/files/upload', { token: olivia.accessToken, org: ACME, method: 'POST', raw: form });
    const mike = await as('member');
    const answer = await mike(`/organisations/${ACME}/tickets`, { method: 'POST', body: { ...ticket, attachments: [{ fileId: upload.body.id, name: 'x' }] } });
    expect(answer).toMatchObject({ status: 400, body: { message: 'attachments must name uploaded files of this organisation that you can read' } });
  });

  it('offers the assignable roles', async () => {
    const mike = await as('member');
    expect((await mike(`/organisations/${ACME}/roles`)).body.map((r: { name: string }) => r.name)).toEqual(expect.arrayContaining(['owner', 'org_admin', 'hr_admin', 'hr_manager']));
  });
});
