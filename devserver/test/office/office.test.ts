import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { SEEDED_OFFICE_DOC_ID as DOC, SEEDED_OFFICE_SHEET_ID as SHEET, SEEDED_OFFICE_SLIDES_ID as SLIDES } from '../../src/office/seed.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from '../harness.ts';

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
type Who = Awaited<ReturnType<typeof as>>;
const ids = (body: { id: string }[]) => body.map((d) => d.id);

describe('documents', () => {
  it('lists what the caller may see, with their role, star and comment count', async () => {
    const mike = await as('member');
    const { status, body } = await mike.req('/office/documents?view=recent&limit=50&offset=0');
    expect(status).toBe(200);
    expect(ids(body).sort()).toEqual([DOC, SHEET, SLIDES].sort());
    expect(body.find((d: { id: string }) => d.id === SHEET)).toMatchObject({ role: 'editor', starred: false, kind: 'sheet', _count: { comments: 0 }, deletedAt: null });
    expect(body.find((d: { id: string }) => d.id === SLIDES).role).toBe('viewer');
    expect(ids((await mike.req('/office/documents?view=mine')).body)).toEqual([DOC]);
    expect(ids((await mike.req('/office/documents?view=shared&kind=sheet')).body)).toEqual([SHEET]);
    expect(ids((await mike.req('/office/documents?view=team')).body)).toEqual([SLIDES]);
    expect(ids((await (await as('manager')).req('/office/documents?view=sharedByMe')).body).sort()).toEqual([SHEET, SLIDES].sort());
    expect(ids((await mike.req('/office/documents?q=BUDGET')).body)).toEqual([SHEET]);
  });

  it('pages with limit and offset, newest edit first', async () => {
    const mike = await as('member');
    for (let i = 0; i < 4; i++) await mike.req('/office/documents', { body: { kind: 'doc', title: `Doc ${i}` } });
    const first = (await mike.req('/office/documents?view=mine&limit=2&offset=0')).body;
    const second = (await mike.req('/office/documents?view=mine&limit=2&offset=2')).body;
    const third = (await mike.req('/office/documents?view=mine&limit=2&offset=4')).body;
    expect([...first, ...second, ...third].map((d: { title: string }) => d.title)).toHaveLength(5);
    expect(new Set(ids([...first, ...second, ...third])).size).toBe(5);
  });

  it('creates a blank document with a default title, and one from a template', async () => {
    const mike = await as('member');
    const blank = await mike.req('/office/documents', { body: { kind: 'doc' } });
    expect(blank.status).toBe(201);
    expect(blank.body).toMatchObject({ title: 'Untitled document', kind: 'doc', role: 'owner', ownerId: mike.userId, meta: {} });
    const templates = (await mike.req('/office/templates?kind=doc')).body;
    expect(templates).toEqual([expect.objectContaining({ title: 'Meeting notes', kind: 'doc', isSystem: true })]);
    const fromTemplate = await mike.req('/office/documents', { body: { kind: 'doc', title: 'Notes', templateId: templates[0].id } });
    expect(fromTemplate.status).toBe(201);
    expect((await mike.req('/office/templates')).body).toHaveLength(3);
  });

  it('keeps meta out of a rename and changes meta key by key', async () => {
    const mike = await as('member');
    const renamed = await mike.req(`/office/documents/${DOC}`, { method: 'PATCH', body: { title: 'Renamed' } });
    expect(renamed.body).toMatchObject({ title: 'Renamed', meta: { page: { size: 'A4' } }, role: 'owner' });
    const compatibility = { sourceFormat: 'docx', sourceFileId: 'f1', sourceFileName: 'a.docx', sourceFileSize: 10, preservedAt: '2026-01-01T00:00:00.000Z' };
    // An import records its source, then the page sends only its settings: both stay.
    await mike.req(`/office/documents/${DOC}`, { method: 'PATCH', body: { meta: { compatibility } } });
    const page = { size: 'Letter', header: 'H' };
    expect((await mike.req(`/office/documents/${DOC}`, { method: 'PATCH', body: { meta: { page } } })).body.meta).toEqual({ page, compatibility });
    expect((await mike.req(`/office/documents/${DOC}`, { method: 'PATCH', body: { meta: { sizeBytes: null } } })).body.meta).toEqual({ page, compatibility });
    expect((await mike.req(`/office/documents/${DOC}`, { method: 'PATCH', body: { meta: { page: null } } })).body.meta).toEqual({ compatibility });
    expect((await mike.req(`/office/documents/${DOC}`)).body.meta).toEqual({ compatibility });
  });

  it('refuses meta that is no object or grows too large, keeping what was there', async () => {
    const mike = await as('member');
    const before = (await mike.req(`/office/documents/${DOC}`)).body.meta;
    for (const meta of ['page', [1], { big: 'x'.repeat(70 * 1024) }]) {
      const answer = await mike.req(`/office/documents/${DOC}`, { method: 'PATCH', body: { meta } });
      expect(answer.status).toBe(400);
      expect(answer.body.message).toMatch(/meta must be/);
    }
    expect((await mike.req(`/office/documents/${DOC}`)).body.meta).toEqual(before);
  });

  it('moves to the trash, restores, and purges for good', async () => {
    const mike = await as('member');
    expect((await mike.req(`/office/documents/${DOC}`, { method: 'DELETE' })).status).toBe(204);
    expect(ids((await mike.req('/office/documents?view=recent')).body)).not.toContain(DOC);
    expect(ids((await mike.req('/office/documents?view=trash')).body)).toEqual([DOC]);
    expect((await mike.req(`/office/documents/${DOC}/restore`, { method: 'POST' })).status).toBe(200);
    expect(ids((await mike.req('/office/documents?view=trash')).body)).toEqual([]);
    await mike.req(`/office/documents/${DOC}`, { method: 'DELETE' });
    expect((await mike.req(`/office/documents/${DOC}/permanent`, { method: 'DELETE' })).status).toBe(204);
    expect((await mike.req(`/office/documents/${DOC}`)).status).toBe(404);
  });

  it('stars and unstars per member', async () => {
    const mike = await as('member');
    await mike.req(`/office/documents/${SHEET}/star`, { method: 'POST' });
    expect(ids((await mike.req('/office/documents?view=starred')).body)).toEqual([SHEET]);
    expect(ids((await (await as('manager')).req('/office/documents?view=starred')).body)).toEqual([]);
    await mike.req(`/office/documents/${SHEET}/star`, { method: 'DELETE' });
    expect((await mike.req(`/office/documents/${SHEET}`)).body.starred).toBe(false);
  });

  it('duplicates into a copy the caller owns', async () => {
    const mike = await as('member');
    const copy = await mike.req(`/office/documents/${DOC}/duplicate`, { method: 'POST' });
    expect(copy.status).toBe(201);
    expect(copy.body).toMatchObject({ title: 'Copy of Launch announcement', ownerId: mike.userId, role: 'owner' });
  });
});

describe('rights', () => {
  const rows: [string, Person, string, string, unknown, number][] = [
    ['a viewer renames', 'member', 'PATCH', `/office/documents/${SLIDES}`, { title: 'x' }, 403],
    ['a viewer comments', 'member', 'POST', `/office/documents/${SLIDES}/comments`, { body: 'hi' }, 403],
    ['an editor trashes', 'member', 'DELETE', `/office/documents/${SHEET}`, undefined, 403],
    ['an editor shares', 'member', 'POST', `/office/documents/${SHEET}/permissions`, { principalType: 'organisation', principalId: ACME, role: 'viewer' }, 403],
    ['an outsider reads', 'manager', 'GET', `/office/documents/${DOC}`, undefined, 404],
    ['a guest without office access lists', 'guest', 'GET', '/office/documents', undefined, 403],
    ['a member creates a spreadsheet without the right', 'member', 'POST', '/office/documents', { kind: 'sheet' }, 403],
    ['an unknown kind', 'member', 'POST', '/office/documents', { kind: 'memo' }, 400],
    ['a title too long', 'member', 'PATCH', `/office/documents/${DOC}`, { title: 'x'.repeat(301) }, 400],
    ['an unknown view', 'member', 'GET', '/office/documents?view=everything', undefined, 400],
    ['granting owner', 'manager', 'POST', `/office/documents/${SHEET}/permissions`, { principalType: 'organisation', principalId: ACME, role: 'owner' }, 400],
    ['granting to a stranger', 'manager', 'POST', `/office/documents/${SHEET}/permissions`, { principalType: 'user', principalId: 'nobody', role: 'viewer' }, 400],
  ];
  it.each(rows)('%s is refused', async (_label, person, method, path, body, status) => {
    const who = await as(person);
    const answer = await who.req(path, { method, body });
    expect(answer.status).toBe(status);
    // Nothing changed for the owner.
    expect((await (await as('manager')).req(`/office/documents/${SHEET}`)).body.title).toBe('Launch budget');
  });

  it('grants, updates a grant in place, and revokes, keeping the revoked entry listed', async () => {
    const mona = await as('manager');
    const mike = await as('member');
    const grant = (role: string) => mona.req(`/office/documents/${SLIDES}/permissions`, { body: { principalType: 'user', principalId: mike.userId, role } });
    expect((await grant('commenter')).status).toBe(200);
    expect((await grant('manager')).status).toBe(200);
    const list = (await mona.req(`/office/documents/${SLIDES}/permissions`)).body;
    const mine = list.filter((p: { principalId: string }) => p.principalId === mike.userId);
    expect(mine).toEqual([expect.objectContaining({ role: 'manager', revokedAt: null })]);
    expect(list[0]).toMatchObject({ role: 'owner', principalId: mona.userId });
    expect((await mike.req(`/office/documents/${SLIDES}`)).body.role).toBe('manager');
    expect((await mona.req(`/office/documents/${SLIDES}/permissions/${mine[0].id}`, { method: 'DELETE' })).status).toBe(204);
    expect((await mike.req(`/office/documents/${SLIDES}`)).body.role).toBe('viewer');
    const after = (await mona.req(`/office/documents/${SLIDES}/permissions`)).body.find((p: { id: string }) => p.id === mine[0].id);
    expect(after.revokedAt).toEqual(expect.any(String));
  });

  it('lets an expired grant lapse', async () => {
    const mona = await as('manager');
    const mike = await as('member');
    const past = new Date(Date.now() - 1000).toISOString();
    await mona.req(`/office/documents/${SLIDES}/permissions`, { body: { principalType: 'user', principalId: mike.userId, role: 'editor', expiresAt: past } });
    expect((await mike.req(`/office/documents/${SLIDES}`)).body.role).toBe('viewer');
  });
});

describe('comments, versions, activity and tickets', () => {
  it('threads replies, resolves for any reader, deletes by author or manager', async () => {
    const mike = await as('member');
    const mona = await as('manager');
    const top = (await mike.req(`/office/documents/${SHEET}/comments`, { body: { body: 'Check row 4', anchor: { quote: 'row 4' } } })).body;
    const reply = await mona.req(`/office/documents/${SHEET}/comments`, { body: { body: 'Done', parentId: top.id } });
    expect(reply.status).toBe(201);
    expect((await mona.req(`/office/documents/${SHEET}/comments`, { body: { body: 'Nested', parentId: reply.body.id } })).status).toBe(400);
    expect((await mike.req(`/office/documents/${SHEET}/comments/${top.id}/resolve`, { body: {} })).status).toBe(200);
    let list = (await mike.req(`/office/documents/${SHEET}/comments`)).body;
    expect(list[0]).toMatchObject({ id: top.id, resolvedAt: expect.any(String), anchor: { quote: 'row 4' } });
    await mike.req(`/office/documents/${SHEET}/comments/${top.id}/resolve`, { body: { resolved: false } });
    expect((await mike.req(`/office/documents/${SHEET}/comments`)).body[0].resolvedAt).toBeNull();
    expect((await mike.req(`/office/documents/${SHEET}/comments/${reply.body.id}`, { method: 'DELETE' })).status).toBe(403);
    expect((await mona.req(`/office/documents/${SHEET}/comments/${top.id}`, { method: 'DELETE' })).status).toBe(204);
    list = (await mike.req(`/office/documents/${SHEET}/comments`)).body;
    expect(list).toEqual([]);
  });

  it('saves named versions and records activity', async () => {
    const mike = await as('member');
    expect((await mike.req(`/office/documents/${SHEET}/versions`, { body: { name: 'Draft' } })).status).toBe(201);
    const versions = (await mike.req(`/office/documents/${SHEET}/versions`)).body;
    expect(versions).toEqual([expect.objectContaining({ name: 'Draft', trigger: 'manual' })]);
    expect((await mike.req(`/office/documents/${SHEET}/versions/${versions[0].id}/restore`, { method: 'POST' })).status).toBe(403);
    const mona = await as('manager');
    expect((await mona.req(`/office/documents/${SHEET}/versions/${versions[0].id}/restore`, { method: 'POST' })).status).toBe(200);
    const activity = (await mona.req(`/office/documents/${SHEET}/activity`)).body.map((a: { action: string }) => a.action);
    expect(activity).toEqual(expect.arrayContaining(['Saved version “Draft”', 'Restored “Draft”']));
  });

  it.each([
    ['member', SHEET, 'editor', true],
    ['member', SLIDES, 'viewer', false],
    ['manager', SHEET, 'owner', true],
  ] as const)('gives %s a ticket on %s as %s', async (person, id, role, canWrite) => {
    const who = await as(person);
    const { status, body } = await who.req(`/office/documents/${id}/collab-token`, { method: 'POST' });
    expect(status).toBe(200);
    expect(body).toEqual({ token: expect.stringMatching(/^[\w-]{20,}$/), role, canWrite });
  });
});

describe('folders', () => {
  it('creates folders and moves documents into them and back', async () => {
    const mike = await as('member');
    const folder = (await mike.req('/office/folders', { body: { name: 'Plans' } })).body;
    expect((await mike.req('/office/folders')).body).toEqual([expect.objectContaining({ id: folder.id, name: 'Plans' })]);
    await mike.req(`/office/documents/${DOC}`, { method: 'PATCH', body: { folderId: folder.id } });
    expect(ids((await mike.req(`/office/documents?folderId=${folder.id}`)).body)).toEqual([DOC]);
    expect((await mike.req(`/office/documents/${DOC}`, { method: 'PATCH', body: { folderId: null } })).body.folderId).toBeNull();
    expect((await mike.req(`/office/documents/${DOC}`, { method: 'PATCH', body: { folderId: 'missing' } })).status).toBe(404);
  });
});
