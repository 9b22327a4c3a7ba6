import { createHash } from 'node:crypto';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
const tokens: Partial<Record<Person, string>> = {};
const ids: Partial<Record<Person, string>> = {};
beforeAll(async () => {
  server = await startTestServer({ uploadLimit: 1024 * 1024 });
});
afterAll(() => server.close());
beforeEach(async () => {
  await server.reset();
  for (const person of ['owner', 'admin', 'manager', 'member', 'external'] as const) {
    const s = await sessionFor(server, person);
    tokens[person] = s.accessToken;
    ids[person] = s.userId;
  }
});

const as = (person: Person) => (path: string, options: Parameters<typeof call>[2] = {}) => call(server, path, { token: tokens[person], org: ACME, ...options });
const member = as('member');
const manager = as('manager');

async function upload(person: Person, name: string, text: string, placement: { folderId?: string; driveId?: string } = {}, type = 'text/plain') {
  const bytes = Buffer.from(text);
  const answer = await as(person)('/files/presign-upload', {
    body: { fileName: name, mimeType: type, size: bytes.length, category: 'attachment', sha256: createHash('sha256').update(bytes).digest('hex'), ...placement },
  });
  if (answer.status !== 200) return answer;
  await fetch(answer.body.uploadUrl, { method: 'PUT', body: new Uint8Array(bytes) });
  return as(person)(`/files/${answer.body.id}/complete`, { body: { sha256: createHash('sha256').update(bytes).digest('hex') } });
}

const folder = async (person: Person, name: string, extra: Record<string, unknown> = {}) => (await as(person)('/drive/folders', { body: { name, ...extra } })).body;
const names = (listing: { folders: { name: string }[]; files: { originalName: string }[] }) => [...listing.folders.map((f) => f.name), ...listing.files.map((f) => f.originalName)];

describe('listing rules', () => {
  it('separates the top of My Drive (folderId empty), a folder, the whole space (folderId absent) and Shared with me', async () => {
    const reports = await folder('member', 'Reports');
    await upload('member', 'top.txt', 'a');
    await upload('member', 'inner.txt', 'b', { folderId: reports.id });
    await upload('manager', 'theirs.txt', 'c');

    const cases: [string, string[]][] = [
      ['/drive/nodes?folderId=&driveId=&scope=personal', ['Reports', 'top.txt']],
      [`/drive/nodes?folderId=${reports.id}&driveId=&scope=personal`, ['inner.txt']],
      ['/drive/nodes?driveId=&scope=personal', ['Reports', 'top.txt', 'inner.txt']],
      ['/drive/nodes', ['Reports', 'top.txt', 'inner.txt']],
      ['/drive/nodes?sharedWithMe=true', []],
    ];
    for (const [path, expected] of cases) {
      const answer = await member(path);
      expect(answer.status, path).toBe(200);
      expect(names(answer.body).sort(), path).toEqual([...expected].sort());
    }
  });

  it('refuses a folder the caller cannot see as not found, and a scope it does not know', async () => {
    const hidden = await folder('manager', 'Private stuff');
    expect((await member(`/drive/nodes?folderId=${hidden.id}&driveId=`)).status).toBe(404);
    expect((await member('/drive/nodes?scope=everything')).status).toBe(400);
  });
});

describe('sharing and access', () => {
  it('a file shared with a member shows under Shared with me, read but not downloaded as a viewer', async () => {
    const file = (await upload('manager', 'plan.txt', 'the plan')).body;
    expect((await member(`/files/${file.id}`)).status).toBe(404); // the top of My Drive: its owner and grantees only
    const plans = await folder('manager', 'Plans');
    const filed = (await upload('manager', 'filed.txt', 'secret', { folderId: plans.id })).body;
    expect((await member(`/files/${filed.id}`)).status).toBe(404);
    expect((await member(`/drive/nodes/file/${filed.id}/permissions`, { body: { scopeType: 'file', principalType: 'user', principalId: ids.member, role: 'manager' } })).status).toBe(404);

    expect((await manager(`/drive/nodes/file/${filed.id}/permissions`, { body: { scopeType: 'file', principalType: 'user', principalId: ids.member, role: 'viewer' } })).status).toBe(204);
    expect(names((await member('/drive/nodes?sharedWithMe=true')).body)).toEqual(['filed.txt']);
    const record = await member(`/files/${filed.id}`);
    expect(record.body.downloadUrl).toBeNull();
    expect((await member(`/files/${filed.id}/download`)).status).toBe(403);
    expect((await member(`/files/${filed.id}/preview?type=preview`)).status).toBe(200);
    // A viewer may not rename, comment, trash or share.
    for (const [path, options] of [
      [`/drive/nodes/file/${filed.id}`, { method: 'PATCH', body: { name: 'x.txt' } }],
      [`/drive/files/${filed.id}/comments`, { body: { body: 'hi' } }],
      [`/drive/nodes/file/${filed.id}/trash`, { method: 'POST' }],
      [`/files/${filed.id}/shares`, { body: {} }],
    ] as const) expect((await member(path, options)).status, path).toBe(403);
  });

  it.each([
    ['viewer', { download: 403, comment: 403, rename: 403, trash: 403, share: 403 }],
    ['downloader', { download: 200, comment: 403, rename: 403, trash: 403, share: 403 }],
    ['commenter', { download: 200, comment: 204, rename: 403, trash: 403, share: 403 }],
    ['editor', { download: 200, comment: 204, rename: 204, trash: 403, share: 403 }],
    ['content_manager', { download: 200, comment: 204, rename: 204, trash: 204, share: 403 }],
    ['manager', { download: 200, comment: 204, rename: 204, trash: 204, share: 201 }],
  ] as const)('a grant of %s on the folder above gives exactly its rights', async (role, expected) => {
    const box = await folder('manager', 'Box');
    const file = (await upload('manager', 'doc.txt', 'doc', { folderId: box.id })).body;
    await manager(`/drive/nodes/folder/${box.id}/permissions`, { body: { scopeType: 'folder', principalType: 'user', principalId: ids.member, role } });
    const got = {
      download: (await member(`/files/${file.id}/download`)).status,
      comment: (await member(`/drive/files/${file.id}/comments`, { body: { body: 'hi' } })).status,
      rename: (await member(`/drive/nodes/file/${file.id}`, { method: 'PATCH', body: { name: 'renamed.txt' } })).status,
      share: (await member(`/files/${file.id}/shares`, { body: {} })).status,
      trash: (await member(`/drive/nodes/file/${file.id}/trash`, { method: 'POST' })).status,
    };
    expect(got).toEqual(expected);
  });

  it('hides restricted folders of a shared drive from contributors and private ones from its managers; grants open them', async () => {
    const drive = (await manager('/drive/drives', { body: { name: 'Engineering' } })).body;
    expect(drive).toMatchObject({ name: 'Engineering', role: 'owner' });
    expect((await member('/drive/drives')).body.shared).toEqual([expect.objectContaining({ id: drive.id, role: 'contributor' })]);
    const top = await folder('manager', 'Specs', { driveId: drive.id });
    const inner = await folder('manager', 'Inner', { parentId: top.id, driveId: drive.id });
    const topListing = `/drive/nodes?folderId=&driveId=${drive.id}`;
    expect(names((await member(topListing)).body)).toEqual(['Specs']);

    await manager(`/drive/folders/${top.id}/visibility`, { method: 'PATCH', body: { visibility: 'restricted' } });
    expect(names((await member(topListing)).body)).toEqual([]);
    expect(names((await as('owner')(topListing)).body)).toEqual(['Specs']); // the organisation's owner manages every drive

    await manager(`/drive/folders/${top.id}/visibility`, { method: 'PATCH', body: { visibility: 'private' } });
    expect(names((await as('owner')(topListing)).body)).toEqual([]);
    // The inner folder stays private although its own visibility says shared.
    expect((await as('owner')(`/drive/nodes?folderId=${inner.id}&driveId=${drive.id}`)).status).toBe(404);

    await manager(`/drive/nodes/folder/${inner.id}/permissions`, { body: { principalType: 'user', principalId: ids.member, role: 'viewer' } });
    expect((await member(`/drive/nodes?folderId=${inner.id}&driveId=${drive.id}`)).status).toBe(200);
    const grants = (await manager(`/drive/nodes/folder/${inner.id}/permissions`)).body;
    expect((await member(`/drive/permissions/${grants[0].id}`, { method: 'DELETE' })).status).toBe(403);
    expect((await manager(`/drive/permissions/${grants[0].id}`, { method: 'DELETE' })).status).toBe(204);
    expect((await member(`/drive/nodes?folderId=${inner.id}&driveId=${drive.id}`)).status).toBe(404);
    expect((await manager(`/drive/nodes/folder/${inner.id}/permissions`)).body[0].revokedAt).toEqual(expect.any(String));
  });

  it('lets no one upload into a place they may not add to, and files the upload in the folder\'s drive', async () => {
    const box = await folder('manager', 'Box');
    const refused = await upload('member', 'sneak.txt', 'x', { folderId: box.id });
    expect(refused.status).toBe(400);
    expect((await manager(`/drive/nodes/folder/${box.id}`)).status).toBe(405);
    expect(names((await manager(`/drive/nodes?folderId=${box.id}`)).body)).toEqual([]);
    const drive = (await manager('/drive/drives', { body: { name: 'Team' } })).body;
    expect((await upload('external', 'x.txt', 'x', { driveId: drive.id })).status).toBe(400);
    const placed = await upload('member', 'ok.txt', 'x', { driveId: drive.id });
    expect(placed.body).toMatchObject({ driveId: drive.id, folderId: null });
  });

  it('rejects grants with unknown roles, principals or dates, and external links when the token is gone', async () => {
    const file = (await upload('member', 'a.txt', 'hello')).body;
    for (const body of [
      { principalType: 'user', principalId: ids.member, role: 'owner' },
      { principalType: 'team', principalId: 'x', role: 'viewer' },
      { principalType: 'user', principalId: 'not-a-member', role: 'viewer' },
      { principalType: 'user', principalId: ids.manager, role: 'viewer', expiresAt: 'soon' },
      { principalType: 'user', principalId: '   ', role: 'viewer' },
    ]) expect((await member(`/drive/nodes/file/${file.id}/permissions`, { body })).status, JSON.stringify(body)).toBe(400);
    expect((await member(`/drive/nodes/file/${file.id}/permissions`)).body).toEqual([]);

    const link = (await member(`/files/${file.id}/shares`, { body: {} })).body;
    expect(link).toMatchObject({ token: expect.stringMatching(/^[A-Za-z0-9_-]{32}$/), viewCount: 0, revokedAt: null });
    const opened = await fetch(`${server.url}/shares/${link.token}/download`);
    expect(await opened.text()).toBe('hello');
    expect((await member(`/files/${file.id}/shares`)).body[0].viewCount).toBe(1);
    await member(`/files/shares/${link.id}`, { method: 'DELETE' });
    expect((await fetch(`${server.url}/shares/${link.token}/download`)).status).toBe(404);
  });
});

describe('trash, stars, versions', () => {
  it('trashes a folder with everything inside, restores it all, and purges for good', async () => {
    const a = await folder('member', 'A');
    const b = await folder('member', 'B', { parentId: a.id });
    const file = (await upload('member', 'deep.txt', 'deep', { folderId: b.id })).body;
    const loose = (await upload('member', 'loose.txt', 'loose', { folderId: b.id })).body;
    await member(`/drive/nodes/file/${loose.id}/trash`, { method: 'POST' });
    await member(`/drive/nodes/folder/${a.id}/trash`, { method: 'POST' });
    expect(names((await member('/drive/trash')).body).sort()).toEqual(['A', 'loose.txt']);
    expect(names((await member('/drive/nodes?folderId=&driveId=&scope=personal')).body)).toEqual([]);
    expect((await member(`/drive/nodes/file/${file.id}/star`, { method: 'POST' })).status).toBe(404);

    await member(`/drive/trash/folder/${a.id}/restore`, { method: 'POST' });
    expect(names((await member(`/drive/nodes?folderId=${b.id}&driveId=&scope=personal`)).body)).toEqual(['deep.txt']);
    expect(names((await member('/drive/trash')).body)).toEqual(['loose.txt']); // trashed on its own, stays there

    await member(`/drive/nodes/folder/${a.id}/trash`, { method: 'POST' });
    expect((await member(`/drive/trash/folder/${a.id}`, { method: 'DELETE' })).status).toBe(204);
    expect((await member(`/files/${file.id}`)).status).toBe(404);
    expect(server.app.store.blobs.has(file.id)).toBe(false);
    // The loose file's folder is gone: restoring puts it at the top.
    await member(`/drive/trash/file/${loose.id}/restore`, { method: 'POST' });
    expect(names((await member('/drive/nodes?folderId=&driveId=&scope=personal')).body)).toEqual(['loose.txt']);
  });

  it('keeps stars per member and lists recent files newest first, 50 by default', async () => {
    const f = (await upload('member', 'star.txt', 's')).body;
    await member(`/drive/nodes/file/${f.id}/star`, { method: 'POST' });
    await member(`/drive/nodes/file/${f.id}/star`, { method: 'POST' });
    expect(names((await member('/drive/starred')).body)).toEqual(['star.txt']);
    expect(names((await manager('/drive/starred')).body)).toEqual([]);
    await member(`/drive/nodes/file/${f.id}/unstar`, { method: 'POST' });
    expect(names((await member('/drive/starred')).body)).toEqual([]);
    expect((await member('/drive/recent?take=0')).status).toBe(400);
    expect((await member('/drive/recent')).body.map((x: { originalName: string }) => x.originalName)).toEqual(['star.txt']);
  });

  it('makes a same-name upload in a folder a new version, and restores an old one as the newest', async () => {
    const box = await folder('member', 'Box');
    const first = (await upload('member', 'v.txt', 'one', { folderId: box.id })).body;
    const second = (await upload('member', 'v.txt', 'two!', { folderId: box.id })).body;
    expect(second).toMatchObject({ id: first.id, version: 2, size: 4 });
    const versions = (await member(`/files/${first.id}/versions`)).body;
    expect(versions.map((v: { version: number }) => v.version)).toEqual([2, 1]);
    await member(`/drive/files/${first.id}/versions/${versions[1].id}/restore`, { method: 'POST' });
    expect((await member(`/files/${first.id}/download`)).body).toBe('one');
    expect((await member(`/files/${first.id}/versions`)).body[0]).toMatchObject({ version: 3, versionNote: 'Restored from v1' });
  });

  it('moves a folder with its contents into a shared drive but never into itself', async () => {
    const a = await folder('member', 'A');
    const b = await folder('member', 'B', { parentId: a.id });
    const f = (await upload('member', 'in.txt', 'x', { folderId: b.id })).body;
    expect((await member(`/drive/nodes/folder/${a.id}/move`, { body: { folderId: b.id, driveId: null } })).status).toBe(400);
    const drive = (await member('/drive/drives', { body: { name: 'Mine' } })).body;
    expect((await member(`/drive/nodes/folder/${a.id}/move`, { body: { folderId: null, driveId: drive.id } })).status).toBe(204);
    expect((await member(`/files/${f.id}`)).body.driveId).toBe(drive.id);
    expect(names((await manager(`/drive/nodes?folderId=&driveId=${drive.id}`)).body)).toEqual(['A']);
  });

  it('reports usage, the size cap, and the storage breakdown to administrators only', async () => {
    await upload('member', 'u.txt', '12345');
    expect((await member('/drive/policy')).body).toEqual({ maxFileSizeBytes: 1024 * 1024 });
    expect((await member('/files/usage')).body).toMatchObject({ user: { usedBytes: 5 }, organisation: { usedBytes: 5 } });
    expect((await member('/drive/admin/storage')).status).toBe(403);
    expect((await as('admin')('/drive/admin/storage')).body.totals).toEqual({ usedBytes: 5, fileCount: 1 });
  });
});
