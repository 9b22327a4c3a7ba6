import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, connectSocket, connected, emitWithAck, nextEvent, sessionFor, startTestServer, type Person } from '../harness.ts';

const MOBILE = '7a1e2b3c-4d5e-4f60-8a71-b8c9d0e1f203';
const PORTAL = '8b2f3c4d-5e6f-4071-9b82-c9d0e1f20314';
const TASKS = { design: 'a11e0003-0000-4000-8000-000000000001', build: 'a11e0003-0000-4000-8000-000000000002', listing: 'a11e0003-0000-4000-8000-000000000003' };
const SPRINT = 'a11e0002-0000-4000-8000-000000000001';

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

describe('tasks', () => {
  it('moves a task, tells the project room and writes the activity', async () => {
    const mike = await as('member');
    const mona = await sessionFor(server, 'manager');
    const socket = connectSocket(server, mona.accessToken);
    await connected(socket);
    try {
      expect(await emitWithAck(socket, 'join-project', MOBILE)).toEqual({ ok: true });
      const event = nextEvent(socket, 'task.completed');
      const answer = await mike.req(`/tasks/${TASKS.build}`, { method: 'PATCH', body: { status: 'done', position: 0, sprintId: null } });
      expect(answer.status).toBe(200);
      expect(answer.body).toMatchObject({ status: 'done', sprintId: null, completedAt: expect.any(String) });
      expect(await event).toMatchObject({ id: TASKS.build, projectId: MOBILE, status: 'done' });
      const activity = (await mike.req(`/projects/${MOBILE}/activity`)).body;
      expect(activity.items[0]).toMatchObject({ action: 'task.completed', actorId: mike.userId, metadata: { title: 'Build the sign-in flow' } });
    } finally {
      socket.close();
    }
  });

  it.each([
    ['an unknown status', { status: 'paused' }, 400],
    ['a sprint of another project', { sprintId: 'a11e0002-0000-4000-8000-0000000000ff' }, 400],
    ['an assignee outside the project', { assigneeId: 'bdb6c2a0-48a0-4289-b358-000000000000' }, 400],
    ['a negative position', { position: -1 }, 400],
  ])('refuses %s and keeps the task', async (_what, body, status) => {
    const mike = await as('member');
    expect((await mike.req(`/tasks/${TASKS.build}`, { method: 'PATCH', body })).status).toBe(status);
    const task = (await mike.req(`/projects/${MOBILE}/tasks`)).body.find((t: { id: string }) => t.id === TASKS.build);
    expect(task).toMatchObject({ status: 'in_progress', sprintId: SPRINT });
  });

  it.each([
    ['an external collaborator edits', 'external', 'PATCH', `/tasks/${TASKS.build}`, { status: 'done' }, 403],
    ['a guest deletes', 'guest', 'DELETE', `/tasks/${TASKS.build}`, undefined, 403],
  ] as const)('refuses when %s', async (_what, person, method, path, body, status) => {
    expect((await (await as(person)).req(path, { method, body })).status).toBe(status);
    expect((await (await as('member')).req(`/projects/${MOBILE}/tasks`)).body).toHaveLength(6);
  });

  it('answers the seeded dependencies both ways and forgets them with the task', async () => {
    const mike = await as('member');
    expect((await mike.req(`/tasks/${TASKS.build}/dependencies`)).body).toEqual({
      dependencies: [{ id: expect.any(String), dependsOnTaskId: TASKS.design, dependsOnTask: { title: 'Design the sign-in screen', status: 'done' } }],
      blockedBy: [{ id: expect.any(String), taskId: 'a11e0003-0000-4000-8000-000000000005', task: { title: 'Review push notification copy', status: 'in_review' } }],
    });
    expect((await mike.req(`/tasks/${TASKS.design}`, { method: 'DELETE' })).status).toBe(204);
    expect((await mike.req(`/tasks/${TASKS.build}/dependencies`)).body.dependencies).toEqual([]);
  });
});

describe('sprints', () => {
  it('creates a sprint and refuses one that ends before it starts', async () => {
    const mike = await as('member');
    const made = await mike.req(`/projects/${MOBILE}/sprints`, { body: { name: 'Sprint 2', startDate: '2027-01-04', endDate: '2027-01-15' } });
    expect(made.status).toBe(201);
    expect((await mike.req(`/projects/${MOBILE}/sprints`, { body: { name: 'Bad', startDate: '2027-01-15', endDate: '2027-01-04' } })).status).toBe(400);
    expect((await mike.req(`/projects/${MOBILE}/sprints`)).body.map((s: { name: string }) => s.name)).toEqual(['Sprint 1', 'Sprint 2']);
  });
});

describe('discussion', () => {
  it('pages comments newest page first, each page oldest first, and keeps a deleted one as a marker', async () => {
    const mike = await as('member');
    for (let i = 1; i <= 25; i++) expect((await mike.req(`/projects/${MOBILE}/comments`, { body: { content: ` note ${i} ` } })).status).toBe(201);
    const first = (await mike.req(`/projects/${MOBILE}/comments`)).body;
    expect([first.items[0].content, first.items.at(-1).content, first.items.length]).toEqual(['note 6', 'note 25', 20]);
    const second = (await mike.req(`/projects/${MOBILE}/comments?cursor=${first.nextCursor}`)).body;
    expect([second.items.map((c: { content: string }) => c.content), second.nextCursor]).toEqual([['note 1', 'note 2', 'note 3', 'note 4', 'note 5'], undefined]);
    const id = first.items[0].id;
    const mona = await as('manager');
    expect((await mona.req(`/project-comments/${id}`, { method: 'PATCH', body: { content: 'mine now' } })).status).toBe(403);
    expect((await mike.req(`/project-comments/${id}`, { method: 'DELETE' })).status).toBe(204);
    const after = (await mike.req(`/projects/${MOBILE}/comments`)).body.items[0];
    expect(after).toMatchObject({ id, content: '', deletedAt: expect.any(String) });
  });

  it('refuses an empty comment and a file the caller cannot read', async () => {
    const mike = await as('member');
    expect((await mike.req(`/projects/${MOBILE}/comments`, { body: { content: '   ' } })).status).toBe(400);
    expect((await mike.req(`/projects/${MOBILE}/comments`, { body: { content: 'x', attachments: [{ fileId: 'f0000000-0000-4000-8000-000000000000' }] } })).status).toBe(400);
    expect((await mike.req(`/projects/${MOBILE}/comments`)).body.items).toEqual([]);
  });
});

describe('approvals', () => {
  it('lets another member decide a request, never its requester, and only once', async () => {
    const mike = await as('member');
    const mona = await as('manager');
    const asked = await mike.req('/approvals', { body: { projectId: MOBILE, resourceType: 'task', resourceId: TASKS.listing, message: 'Ready?' } });
    expect(asked.status).toBe(201);
    const own = await mike.req(`/approvals/${asked.body.id}`, { method: 'PATCH', body: { status: 'approved' } });
    expect([own.status, own.body.code]).toEqual([403, 'APPROVAL_SELF_DECISION']);
    expect((await mike.req(`/approvals?projectId=${MOBILE}`)).body[0].status).toBe('pending');
    expect((await mona.req(`/approvals/${asked.body.id}`, { method: 'PATCH', body: { status: 'approved', message: '' } })).body.status).toBe('approved');
    expect((await mona.req(`/approvals/${asked.body.id}`, { method: 'PATCH', body: { status: 'rejected' } })).status).toBe(409);
    expect((await mona.req(`/approvals?projectId=${MOBILE}&status=approved`)).body).toHaveLength(1);
  });

  it('refuses a request about a task of another project', async () => {
    const olivia = await as('owner');
    expect((await olivia.req('/approvals', { body: { projectId: PORTAL, resourceType: 'task', resourceId: TASKS.listing } })).status).toBe(400);
  });
});
