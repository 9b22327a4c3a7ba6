import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, CHANNELS, call, connectSocket, connected, emitWithAck, nextEvent, sessionFor, startTestServer, type Person } from '../harness.ts';

const PROJECTS = { website: 'ce8a63f9-88cb-4874-9cdb-9def23e11ad0', mobile: '7a1e2b3c-4d5e-4f60-8a71-b8c9d0e1f203', portal: '8b2f3c4d-5e6f-4071-9b82-c9d0e1f20314' };
const CLIENTS = { northwind: 'c11e0000-0000-4000-8000-000000000001', borealis: 'c11e0000-0000-4000-8000-000000000002' };
const MESSAGES = { welcome: '5e1d0001-0000-4000-8000-00000000a001', budget: '5e1d0001-0000-4000-8000-00000000a005' };

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

async function as(person: Person, org = ACME) {
  const session = await sessionFor(server, person);
  const req = (path: string, options: { method?: string; body?: unknown } = {}) => call(server, path, { ...options, token: session.accessToken, org });
  return { ...session, req };
}

const fromMessage = (extra: Record<string, unknown> = {}) => ({
  projectId: PROJECTS.website, messageId: MESSAGES.welcome, channelId: CHANNELS.general, title: 'Write the release notes', status: 'todo', priority: 'medium', ...extra,
});

describe('projects', () => {
  it.each([
    ['member', ['Mobile app', 'Partner portal', 'Website relaunch']],
    ['external', ['Partner portal']],
    ['guest', []],
  ] as const)('lists the projects %s may see', async (person, names) => {
    const { status, body } = await (await as(person)).req('/projects');
    expect(status).toBe(200);
    expect(body.map((p: { name: string }) => p.name).sort()).toEqual(names);
  });

  it('answers the fields the client reads, members as {userId}', async () => {
    const mike = await as('member');
    const website = (await mike.req('/projects')).body.find((p: { id: string }) => p.id === PROJECTS.website);
    expect(website).toMatchObject({ name: 'Website relaunch', status: 'active', isTemplate: false, archivedAt: null });
    expect(website.members).toContainEqual({ userId: mike.userId });
  });

  it('refuses another organisation with 403 and hides its projects', async () => {
    const bianca = await as('borealis', ACME);
    expect((await bianca.req('/projects')).status).toBe(403);
    const mike = await as('member', BOREALIS);
    expect((await mike.req('/projects')).body).toEqual([]);
    expect((await mike.req(`/projects/${PROJECTS.website}/tasks`)).status).toBe(404);
  });

  it('creates, renames, archives and deletes a project', async () => {
    const mona = await as('manager');
    const mike = await sessionFor(server, 'member');
    const created = await mona.req('/projects', { body: { name: 'Launch', workspaceId: null, memberIds: [mike.userId] } });
    expect(created.status).toBe(201);
    expect(created.body.members.map((m: { userId: string }) => m.userId)).toEqual([mona.userId, mike.userId]);
    const id = created.body.id;
    expect((await mona.req(`/projects/${id}`, { method: 'PATCH', body: { name: 'Launch 2', description: null, status: 'on_hold' } })).body).toMatchObject({ name: 'Launch 2', status: 'on_hold' });
    expect((await mona.req(`/projects/${id}`, { method: 'PATCH', body: { status: 'archived' } })).body.archivedAt).toEqual(expect.any(String));
    expect((await mona.req(`/projects/${id}`, { method: 'DELETE' })).status).toBe(204);
    expect((await mona.req(`/projects/${id}/tasks`)).status).toBe(404);
  });

  it.each([
    ['a member without the permission creates', 'member', 'POST', '/projects', { name: 'Mine' }, 403],
    ['a member who is not the lead changes', 'member', 'PATCH', `/projects/${PROJECTS.website}`, { name: 'Renamed' }, 403],
    ['a member who is not the lead deletes', 'member', 'DELETE', `/projects/${PROJECTS.website}`, undefined, 403],
    ['a bad status', 'owner', 'PATCH', `/projects/${PROJECTS.website}`, { status: 'paused' }, 400],
    ['a blank name', 'manager', 'POST', '/projects', { name: '  ' }, 400],
    ['members of another organisation', 'manager', 'POST', '/projects', { name: 'X', memberIds: ['bianca'] }, 400],
    ['a client of another organisation', 'manager', 'POST', '/projects', { name: 'X', clientId: CLIENTS.borealis }, 400],
    ['a client that does not exist', 'owner', 'PATCH', `/projects/${PROJECTS.website}`, { clientId: 'c11e0000-0000-4000-8000-0000000000ff' }, 400],
  ] as const)('refuses %s', async (_what, person, method, path, body, status) => {
    const answer = await (await as(person)).req(path, { method, body });
    expect(answer.status).toBe(status);
    expect((await (await as('owner')).req('/projects')).body.map((p: { name: string }) => p.name)).toContain('Website relaunch');
  });
});

describe('clients', () => {
  it.each([
    ['member', 200],
    ['manager', 200],
    ['external', 403],
    ['guest', 403],
  ] as const)('the client list answers a %s with %i', async (person, status) => {
    const answer = await (await as(person)).req(`/organisations/${ACME}/clients`);
    expect(answer.status).toBe(status);
    if (status === 200) expect(answer.body).toEqual([{ id: CLIENTS.northwind, name: 'Northwind Traders', email: 'projects@northwind.test', createdAt: expect.any(String) }]);
  });

  it("never lists another organisation's clients", async () => {
    expect((await (await as('member', BOREALIS)).req(`/organisations/${ACME}/clients`)).status).toBe(403);
    expect((await (await as('borealis', BOREALIS)).req(`/organisations/${ACME}/clients`)).status).toBe(403);
  });

  it('shares a project with a client and takes it back with null', async () => {
    const olivia = await as('owner');
    const shared = await olivia.req(`/projects/${PROJECTS.website}`, { method: 'PATCH', body: { clientId: CLIENTS.northwind } });
    expect(shared.body.clientId).toBe(CLIENTS.northwind);
    expect((await olivia.req(`/projects/${PROJECTS.website}`, { method: 'PATCH', body: { clientId: null } })).body.clientId).toBeNull();
  });
});

describe('tasks', () => {
  it('creates a task from a thread in the backlog and lists it', async () => {
    const mike = await as('member');
    const { status, body } = await mike.req('/tasks', { body: { projectId: PROJECTS.website, title: 'Task from thread', description: '' } });
    expect(status).toBe(201);
    expect(body).toMatchObject({ projectId: PROJECTS.website, title: 'Task from thread', status: 'backlog', completedAt: null });
    expect((await mike.req(`/projects/${PROJECTS.website}/tasks`)).body.map((t: { id: string }) => t.id)).toEqual([body.id]);
  });

  it('creates a task from a readable message with every field and tells the project room', async () => {
    const mike = await as('member');
    const mona = await sessionFor(server, 'manager');
    const socket = connectSocket(server, mona.accessToken);
    await connected(socket);
    try {
      expect(await emitWithAck(socket, 'join-project', PROJECTS.website)).toEqual({ ok: true });
      const event = nextEvent(socket, 'task.created');
      const body = fromMessage({ description: 'Cover the link', status: 'in_progress', priority: 'urgent', assigneeId: mona.userId, startDate: '2026-12-01', dueDate: '2026-12-24' });
      const answer = await mike.req('/tasks/from-message', { body });
      expect(answer.status).toBe(201);
      expect(answer.body).toMatchObject({ title: 'Write the release notes', status: 'in_progress', priority: 'urgent', assigneeId: mona.userId, dueDate: '2026-12-24', messageId: MESSAGES.welcome });
      expect((await event).id).toBe(answer.body.id);
    } finally {
      socket.close();
    }
  });

  it('creates a task from a meeting chat message, which belongs to no channel', async () => {
    const mike = await as('member');
    const meeting = (await mike.req('/meetings', { body: { title: 'Planning' } })).body;
    expect((await mike.req(`/meetings/${meeting.id}/join`, { body: {} })).status).toBeLessThan(300);
    const said = (await mike.req(`/meetings/${meeting.id}/messages`, { body: { content: 'Write the release notes' } })).body;
    const body = fromMessage({ messageId: said.id, channelId: undefined });
    expect((await mike.req('/tasks/from-message', { body: { ...body, channelId: CHANNELS.general } })).status).toBe(400);
    const answer = await mike.req('/tasks/from-message', { body });
    expect(answer.status).toBe(201);
    expect(answer.body).toMatchObject({ title: 'Write the release notes', messageId: said.id, channelId: null });
  });

  it.each([
    ['a message the caller cannot read', fromMessage({ messageId: MESSAGES.budget, channelId: undefined }), 404],
    ['an unknown message', fromMessage({ messageId: '5e1d0001-0000-4000-8000-00000000ffff' }), 404],
    ['a project the caller cannot see', fromMessage({ projectId: '00000000-0000-4000-8000-000000000000' }), 404],
    ['a channel that is not the message\u2019s', fromMessage({ channelId: CHANNELS.partners }), 400],
    ['an assignee outside the project', fromMessage({ assigneeId: 'bdb6c2a0-48a0-4289-b358-000000000000' }), 400],
    ['a date in another form', fromMessage({ dueDate: '24.12.2026' }), 400],
    ['an impossible date', fromMessage({ startDate: '2026-02-30' }), 400],
    ['an unknown priority', fromMessage({ priority: 'critical' }), 400],
    ['a blank title', fromMessage({ title: '   ' }), 400],
  ])('refuses %s and stores nothing', async (_what, body, status) => {
    const mike = await as('member');
    expect((await mike.req('/tasks/from-message', { body })).status).toBe(status);
    expect((await mike.req(`/projects/${PROJECTS.website}/tasks`)).body).toEqual([]);
  });

  it('refuses task creation to a guest', async () => {
    const gary = await as('guest');
    expect((await gary.req('/tasks', { body: { projectId: PROJECTS.portal, title: 'Nope' } })).status).toBe(403);
  });
});
