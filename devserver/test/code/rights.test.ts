// Who may do what in a code workspace and on a whiteboard: one row per role and action, as the
// screens offer them. The seeded workspace has Olivia as owner, Adam as admin, Mike as editor and
// Mona as reviewer; the seeded board belongs to Mona and is shared with the organisation.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { SEEDED_CODE_WORKSPACE as WS } from '../../src/code/fixtures.ts';
import { SEEDED_CANVAS_ID as BOARD } from '../../src/whiteboard/seed.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

async function as(person: Person) {
  const session = await sessionFor(server, person);
  return {
    userId: session.userId as string,
    req: (path: string, options: { method?: string; body?: unknown } = {}) => call(server, path, { ...options, token: session.accessToken, org: ACME }),
  };
}

const workspace = `/code/workspaces/${WS}`;

describe('code workspace rights', () => {
  type Action = (p: Awaited<ReturnType<typeof as>>, guest: string) => Promise<{ status: number }>;
  const actions: Record<string, Action> = {
    'add a member': (p, guest) => p.req(`${workspace}/members`, { body: { userId: guest, role: 'editor' } }),
    'change a role': async (p) => {
      const mona = await as('manager');
      return p.req(`${workspace}/members/${mona.userId}`, { method: 'PATCH', body: { role: 'viewer' } });
    },
    'remove a member': async (p) => {
      const mona = await as('manager');
      return p.req(`${workspace}/members/${mona.userId}`, { method: 'DELETE' });
    },
    'rename the workspace': (p) => p.req(workspace, { method: 'PATCH', body: { name: 'Renamed' } }),
    'delete the workspace': (p) => p.req(workspace, { method: 'DELETE' }),
  };
  const ok = (status: number) => status >= 200 && status < 300;

  it.each([
    // role (person)      action                  allowed?
    ['owner', 'add a member', true],
    ['admin', 'add a member', true],
    ['member', 'add a member', false],
    ['manager', 'add a member', false],
    ['external', 'add a member', false],
    ['admin', 'change a role', true],
    ['member', 'change a role', false],
    ['admin', 'remove a member', true],
    ['member', 'remove a member', false],
    ['member', 'rename the workspace', true],
    ['manager', 'rename the workspace', false],
    ['member', 'delete the workspace', false],
    ['owner', 'delete the workspace', true],
  ] as const)('%s: %s → allowed %s', async (person, action, allowed) => {
    const who = await as(person);
    const guest = (await as('guest')).userId;
    const answer = await actions[action]!(who, guest);
    if (allowed) expect(ok(answer.status), `status ${answer.status}`).toBe(true);
    else expect([403, 404]).toContain(answer.status);
  });
});

describe('whiteboard rights', () => {
  const archive = { method: 'PATCH', body: { status: 'archived' } };
  it.each([
    // Mona created the board; Adam and Olivia hold the whiteboard management right; Mike edits it.
    ['manager', 'archive', archive, 200],
    ['admin', 'archive', archive, 200],
    ['member', 'archive', archive, 403],
    ['member', 'share', { method: 'PATCH', body: { visibility: 'private' } }, 403],
    ['member', 'rename', { method: 'PATCH', body: { name: 'Plan B' } }, 200],
    ['external', 'archive', archive, 404],
    ['member', 'delete', { method: 'DELETE' }, 403],
    ['owner', 'delete', { method: 'DELETE' }, 204],
    ['manager', 'delete', { method: 'DELETE' }, 204],
  ] as const)('%s may %s: %i', async (person, _action, options, status) => {
    const who = await as(person);
    expect((await who.req(`/canvases/${BOARD}`, options)).status).toBe(status);
  });
});

describe('branch names', () => {
  it.each([
    ['feature/my-branch', true],
    ['release-1.2', true],
    ['-x', false],
    ['./x', false],
    ['a/.hidden', false],
    ['a//b', false],
    ['a..b', false],
    ['topic.lock', false],
    ['topic.', false],
    ['HEAD', false],
    ['a b', false],
    ['a~1', false],
  ])('"%s" accepted: %s', async (name, accepted) => {
    const { branchNameProblem } = await import('../../src/code/branch_names.ts');
    expect(branchNameProblem(name) === null).toBe(accepted);
  });

  it('refuses a name git would refuse with a clear error and creates nothing', async () => {
    const olivia = await as('owner');
    const connection = (await olivia.req('/code/connections', { body: { provider: 'github', name: 'Acme GitHub', token: 'ghp_secret-token-123' } })).body;
    expect((await olivia.req(`${workspace}/repository`, { body: { connectionId: connection.id, repoFullName: 'acme/relaunch' } })).status).toBeLessThan(300);
    const branches = async () => (await olivia.req(`${workspace}/repository/branches`)).body.map((b: { name: string }) => b.name);
    const before = await branches();
    const answer = await olivia.req(`${workspace}/repository/branches`, { body: { name: 'a/.hidden', fromRef: 'main' } });
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain('no part of it can start with "."');
    expect(await branches()).toEqual(before);
  });
});
