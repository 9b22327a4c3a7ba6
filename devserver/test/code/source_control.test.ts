import { existsSync, rmSync } from 'node:fs';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { Socket } from 'socket.io-client';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, emitWithAck, memberSocket, sessionFor, startTestServer, type Person } from '../harness.ts';
import { SEEDED_CODE_WORKSPACE as WS } from '../../src/code/fixtures.ts';
import { sandboxClock } from '../../src/code/sandbox.ts';

let server: RunningServer;
const tokens: Partial<Record<Person, string>> = {};
const sockets: Socket[] = [];
const STEP = sandboxClock.stepMs;

beforeAll(async () => {
  sandboxClock.stepMs = 5;
  server = await startTestServer();
});
afterAll(async () => {
  sandboxClock.stepMs = STEP;
  await server.close();
});
afterEach(async () => {
  for (const s of sockets.splice(0)) s.close();
  await server.reset();
  for (const k of Object.keys(tokens)) delete tokens[k as Person];
});

async function as(person: Person, path: string, options: { method?: string; body?: unknown } = {}) {
  tokens[person] ??= (await sessionFor(server, person)).accessToken;
  return call(server, path, { ...options, token: tokens[person], org: ACME });
}
const base = `/code/workspaces/${WS}`;
const until = async <T>(read: () => Promise<T>, check: (v: T) => boolean) => {
  let value = await read();
  for (let i = 0; i < 200 && !check(value); i++) {
    await new Promise((r) => setTimeout(r, 10));
    value = await read();
  }
  expect(check(value)).toBe(true);
  return value;
};

async function connectRepository() {
  const connection = (await as('owner', '/code/connections', { body: { provider: 'github', name: 'Acme GitHub', token: 'ghp_secret-token-123' } })).body;
  expect((await as('owner', `${base}/repository`, { body: { connectionId: connection.id, repoFullName: 'acme/relaunch' } })).status).toBeLessThan(300);
  return connection;
}

describe('provider connections and the repository', () => {
  it('keeps only a digest of the token and never answers it', async () => {
    const created = await as('owner', '/code/connections', { body: { provider: 'github', name: 'Acme GitHub', token: 'ghp_secret-token-123' } });
    expect(created.body).toEqual({ id: expect.any(String), name: 'Acme GitHub', provider: 'github' });
    expect(JSON.stringify((await as('owner', '/code/connections')).body)).not.toContain('ghp_');
    const stored = server.app.store.codeConnections.get(created.body.id)!;
    expect(JSON.stringify(stored)).not.toContain('ghp_secret-token-123');
    expect(stored.tokenDigest).toMatch(/^[0-9a-f]{64}$/);
    const repos = (await as('owner', `/code/connections/${created.body.id}/repositories`)).body;
    expect(repos.map((r: { fullName: string }) => r.fullName)).toContain('acme/relaunch');
  });

  it('refuses a connection without a token or of another provider', async () => {
    const answer = await as('owner', '/code/connections', { body: { provider: 'gitlab', name: 'x', token: '' } });
    expect(answer.status).toBe(400);
    expect(server.app.store.codeConnections.count()).toBe(0);
  });

  it('attaches, branches, pulls, commits and compares', async () => {
    await connectRepository();
    const ws = (await as('member', base)).body;
    expect(ws.repository).toEqual({ name: 'relaunch', url: 'https://github.com/acme/relaunch', provider: 'github', defaultBranch: 'main' });
    expect(ws).not.toHaveProperty('repositoryLink');
    expect((await as('member', `${base}/repository/branches`)).body).toEqual([{ name: 'develop', isDefault: false }, { name: 'main', isDefault: true }]);

    expect((await as('member', `${base}/repository/branches`, { body: { name: 'feature/x', fromRef: 'main' } })).status).toBeLessThan(300);
    expect((await as('member', `${base}/repository/branches`, { body: { name: '../evil', fromRef: 'main' } })).status).toBe(400);

    const pulled = await as('member', `${base}/repository/pull`, { body: { ref: 'develop' } });
    expect(pulled.body).toEqual({ branch: 'develop', imported: 6 });
    const files = (await as('member', `${base}/files`)).body.map((f: { path: string }) => f.path);
    expect(files).toContain('src/farewell.ts');

    await as('member', `${base}/files`, { method: 'PUT', body: { path: 'src/new.ts', kind: 'file', content: 'export const n = 1;\n' } });
    const committed = await as('member', `${base}/repository/commit`, { body: { message: 'Add n', branch: 'feature/x' } });
    expect(committed.body).toMatchObject({ files: 7, branch: 'feature/x', sha: expect.stringMatching(/^[0-9a-f]{40}$/) });
    const commits = (await as('member', `${base}/repository/commits?ref=feature%2Fx`)).body;
    expect(commits[0]).toMatchObject({ message: 'Add n', author: expect.any(String) });

    const diff = (await as('member', `${base}/repository/diff?base=main&head=feature%2Fx`)).body;
    expect(diff).toEqual([
      { path: 'src/farewell.ts', status: 'added', additions: 2, deletions: 0 },
      { path: 'src/new.ts', status: 'added', additions: 2, deletions: 0 },
    ]);
    expect((await as('member', `${base}/repository/file?path=src%2Fnew.ts&ref=feature%2Fx`)).body).toEqual({ content: 'export const n = 1;\n' });
    expect((await as('member', `${base}/repository/file?path=src%2Fnew.ts&ref=main`)).status).toBe(404);
  });

  it('lets an editor check a branch out (pull, then the default branch), and a reviewer neither', async () => {
    await connectRepository();
    expect((await as('member', `${base}/repository/pull`, { body: { ref: 'develop' } })).status).toBe(200);
    expect((await as('member', base, { method: 'PATCH', body: { defaultBranch: 'develop' } })).status).toBeLessThan(300);
    expect((await as('member', base)).body.defaultBranch).toBe('develop');
    expect((await as('manager', base, { method: 'PATCH', body: { defaultBranch: 'main' } })).status).toBe(403);
  });

  it('lets only writers pull and only managers attach', async () => {
    const connection = (await as('owner', '/code/connections', { body: { provider: 'github', name: 'c', token: 't' } })).body;
    expect((await as('member', `${base}/repository`, { body: { connectionId: connection.id, repoFullName: 'acme/relaunch' } })).status).toBe(403);
    await as('owner', `${base}/repository`, { body: { connectionId: connection.id, repoFullName: 'acme/relaunch' } });
    expect((await as('manager', `${base}/repository/pull`, { body: {} })).status).toBe(403);
  });
});

describe('pull requests', () => {
  async function openPr(body: Record<string, unknown> = {}) {
    await connectRepository();
    const answer = await as('member', `${base}/pull-requests`, { body: { title: 'Farewell', sourceBranch: 'develop', targetBranch: 'main', reviewerIds: [], taskIds: [], ...body } });
    expect(answer.status).toBeLessThan(300);
    return answer.body;
  }

  it('goes from review to merged, with readiness deciding the merge', async () => {
    const owner = (await sessionFor(server, 'owner')).userId;
    const pr = await openPr({ reviewerIds: [owner] });
    expect(pr).toMatchObject({ number: 1, state: 'review_required', readiness: { mergeable: false }, externalId: 'https://github.com/acme/relaunch/pull/1' });
    expect((await as('member', `${base}/pull-requests/${pr.id}/review`, { body: { decision: 'approved' } })).status).toBe(403);
    expect((await as('owner', `${base}/pull-requests/${pr.id}/merge`, { method: 'POST' })).status).toBe(409);

    await as('owner', `${base}/pull-requests/${pr.id}/review`, { body: { decision: 'approved' } });
    const readiness = (await as('member', `${base}/pull-requests/${pr.id}/readiness`)).body;
    expect(readiness.status).toBe('ready');
    expect((await as('member', `${base}/pull-requests`)).body[0]).toMatchObject({ state: 'approved', readiness: { mergeable: true } });
    expect((await as('member', `${base}/pull-requests/${pr.id}/merge`, { method: 'POST' })).status).toBe(403);
    expect((await as('owner', `${base}/pull-requests/${pr.id}/merge`, { method: 'POST' })).status).toBeLessThan(300);
    expect((await as('member', `${base}/repository/file?path=src%2Ffarewell.ts&ref=main`)).status).toBeLessThan(300);
    expect((await as('owner', `${base}/pull-requests/${pr.id}/close`, { method: 'POST' })).status).toBe(409);
  });

  it('runs the internal CI when a pull request opens and counts it in readiness', async () => {
    await as('owner', base, { method: 'PATCH', body: { ciCommands: { test: 'npm test' } } });
    const owner = (await sessionFor(server, 'owner')).userId;
    const pr = await openPr({ reviewerIds: [owner] });
    await as('owner', `${base}/pull-requests/${pr.id}/review`, { body: { decision: 'approved' } });
    const ready = await until(() => as('member', `${base}/pull-requests/${pr.id}/readiness`).then((a) => a.body), (r) => r.status !== 'pending');
    expect(ready.checks.find((c: { id: string }) => c.id === 'ci')).toMatchObject({ status: 'pass', required: true });
  });

  it('reviews with the stand-in AI and keeps decided findings across re-reviews', async () => {
    await connectRepository();
    await as('member', `${base}/repository/pull`, { body: { ref: 'develop' } });
    await as('member', `${base}/files`, { method: 'PUT', body: { path: 'src/debug.ts', kind: 'file', content: 'console.log(1);\n' } });
    await as('member', `${base}/repository/commit`, { body: { message: 'debug', branch: 'develop' } });
    const pr = (await as('member', `${base}/pull-requests`, { body: { title: 'Debug', sourceBranch: 'develop', targetBranch: 'main', reviewerIds: [], taskIds: [] } })).body;
    await as('member', `${base}/pull-requests/${pr.id}/ai-review`, { method: 'POST' });
    const [finding] = (await as('member', `${base}/pull-requests/${pr.id}/findings`)).body;
    expect(finding).toMatchObject({ severity: 'low', path: 'src/debug.ts', startLine: 1, status: 'open', suggestedFix: 'logger.debug(1);' });
    await as('member', `${base}/findings/${finding.id}/decision`, { body: { decision: 'false_positive' } });
    await as('member', `${base}/pull-requests/${pr.id}/ai-review`, { method: 'POST' });
    const after = (await as('member', `${base}/pull-requests/${pr.id}/findings`)).body;
    expect(after.map((f: { status: string }) => f.status)).toEqual(['false_positive']);
    expect((await as('member', `${base}/findings/${finding.id}/suggestion`, { method: 'POST' })).status).toBeLessThan(300);
    expect((await as('member', `${base}/suggestions`)).body.at(-1)).toMatchObject({ path: 'src/debug.ts', proposedText: 'logger.debug(1);' });
  });

  it('refuses a pull request between equal branches or unknown ones', async () => {
    await connectRepository();
    expect((await as('member', `${base}/pull-requests`, { body: { title: 't', sourceBranch: 'main', targetBranch: 'main', reviewerIds: [], taskIds: [] } })).status).toBe(400);
    expect((await as('member', `${base}/pull-requests`, { body: { title: 't', sourceBranch: 'nope', targetBranch: 'main', reviewerIds: [], taskIds: [] } })).status).toBe(404);
    expect(server.app.store.codePullRequests.count()).toBe(0);
  });
});

describe('sandbox executions', () => {
  const create = (command: string, kind = 'terminal') => as('member', `${base}/executions`, { body: { kind, command, sessionId: 's1' } }).then((a) => a.body);
  const execution = async (id: string) => (await as('member', `${base}/executions?take=100`)).body.find((e: { id: string }) => e.id === id);

  it('never runs the command it receives', async () => {
    const marker = `/tmp/zo-sandbox-marker-${process.pid}`;
    rmSync(marker, { force: true });
    const run = await create(`touch ${marker}; sh -c "touch ${marker}"`);
    const done = await until(() => execution(run.id), (e) => e.status !== 'queued' && e.status !== 'running');
    expect(done).toMatchObject({ status: 'failed', exitCode: 127 });
    expect(existsSync(marker)).toBe(false);
  });

  it('streams numbered chunks to the room and serves the same log afterwards', async () => {
    const { socket } = await memberSocket(server, 'member', sockets);
    expect((await emitWithAck(socket, 'join-code-workspace', WS)).ok).toBe(true);
    const live: Array<{ seq: number; chunk: string }> = [];
    socket.on('code.execution.output', (e: { seq: number; chunk: string; workspaceId: string }) => live.push({ seq: e.seq, chunk: e.chunk }));
    const completed = new Promise((resolve) => socket.on('code.execution.completed', resolve));
    const run = await create('count 5');
    await completed;
    const log = (await as('member', `${base}/executions/${run.id}/logs?afterSeq=0`)).body;
    expect(log.map((c: { seq: number }) => c.seq)).toEqual([1, 2, 3, 4, 5]);
    expect(live).toEqual(log);
    expect((await as('member', `${base}/executions/${run.id}/logs?afterSeq=3`)).body.map((c: { seq: number }) => c.seq)).toEqual([4, 5]);
    expect(await execution(run.id)).toMatchObject({ status: 'succeeded', exitCode: 0, kind: 'terminal', sessionId: 's1' });
  });

  it('echoes standard input into a waiting run and stops it on cancel', async () => {
    const run = await create('cat');
    await until(() => execution(run.id), (e) => e.status === 'running');
    expect((await as('member', `${base}/executions/${run.id}/input`, { body: { data: 'hello\n' } })).status).toBeLessThan(300);
    expect((await as('member', `${base}/executions/${run.id}/logs?afterSeq=0`)).body).toEqual([{ seq: 1, chunk: 'hello\n' }]);
    expect((await as('member', `${base}/executions/${run.id}/cancel`, { method: 'POST' })).status).toBeLessThan(300);
    expect(await execution(run.id)).toMatchObject({ status: 'cancelled' });
    expect((await as('member', `${base}/executions/${run.id}/input`, { body: { data: 'late\n' } })).status).toBe(409);
    expect((await as('member', `${base}/executions/${run.id}/cancel`, { method: 'POST' })).status).toBe(409);
  });

  it('lets a reviewer read runs but not start one', async () => {
    expect((await as('manager', `${base}/executions`, { body: { kind: 'terminal', command: 'ls', sessionId: 's1' } })).status).toBe(403);
    expect((await as('member', `${base}/executions`, { body: { kind: 'shell', command: 'ls', sessionId: 's1' } })).status).toBe(400);
    expect((await as('manager', `${base}/executions?take=20`)).status).toBeLessThan(300);
  });
});

describe('code AI and agent runs', () => {
  it('indexes, answers with fenced code and traces importers', async () => {
    expect((await as('member', `${base}/index`)).body).toBeNull();
    await as('member', `${base}/index`, { method: 'POST' });
    expect((await as('member', `${base}/index`)).body).toEqual({ fileCount: 5, symbolCount: 2 });
    const answer = (await as('member', `${base}/ai`, { body: { action: 'explain', path: 'src/greet.ts', prompt: '' } })).body;
    expect(answer.result).toContain('```ts\n');
    expect(answer.contextFiles).toEqual(['src/greet.ts']);
    const impact = (await as('member', `${base}/impact?path=src%2Fgreet.ts`)).body;
    expect(impact).toMatchObject({ roots: ['src/greet.ts'], truncated: false, tests: ['src/greet.test.ts'] });
    expect(impact.dependents.map((d: { path: string }) => d.path).sort()).toEqual(['src/app.ts', 'src/greet.test.ts']);
    expect((await as('member', `${base}/impact?symbol=greet`)).body.roots).toEqual(['src/greet.ts']);
  });

  it('moves an agent run through its states to a pull request', async () => {
    await connectRepository();
    const run = (await as('member', `${base}/agent-runs`, { body: { prompt: 'Add notes', createPr: true } })).body;
    expect(run).toMatchObject({ status: 'queued', branch: expect.stringMatching(/^agent\/add-notes-/) });
    const seen = new Set<string>();
    const done = await until(
      () => as('member', `${base}/agent-runs/${run.id}`).then((a) => (seen.add(a.body.status), a.body)),
      (r) => r.status === 'completed',
    );
    expect(done).toMatchObject({ filesChanged: 1, pullRequestId: expect.any(String), summary: 'Changed 1 file and opened a pull request.' });
    expect(done.steps.map((s: { status: string }) => s.status)).toEqual(['done', 'done', 'done', 'done']);
    expect((await as('member', `${base}/pull-requests`)).body[0]).toMatchObject({ sourceBranch: run.branch, state: 'open' });
  });

  it('cancels an active agent run and refuses to cancel it twice', async () => {
    const run = (await as('member', `${base}/agent-runs`, { body: { prompt: 'Slow', createPr: false } })).body;
    expect((await as('member', `${base}/agent-runs/${run.id}/cancel`, { method: 'POST' })).status).toBeLessThan(300);
    expect((await as('member', `${base}/agent-runs/${run.id}`)).body.status).toBe('cancelled');
    expect((await as('member', `${base}/agent-runs/${run.id}/cancel`, { method: 'POST' })).status).toBe(409);
  });
});
