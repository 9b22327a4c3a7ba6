// The one access rule of stored files, as a contract table: each file of the fixture (one per place a
// file can be filed under) against each caller, for every action that reads or adds a file.
import { createHash } from 'node:crypto';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, CHANNELS, call, sessionFor, startTestServer, type Person } from '../harness.ts';

const PORTAL = '8b2f3c4d-5e6f-4071-9b82-c9d0e1f20314';
const MOBILE_TASK = 'a11e0003-0000-4000-8000-000000000002';
const WEEKLY_SYNC = '76c8104a-c7c9-47d0-a0d1-4dde147b27ca';
const BUGS = { clientVisible: 'b0000000-0000-4000-8000-0000000000b5', internal: 'b0000000-0000-4000-8000-0000000000b6' };

const CALLERS = ['owner', 'admin', 'manager', 'member', 'external', 'guest'] as const;
type Caller = (typeof CALLERS)[number];

let server: RunningServer;
const tokens = {} as Record<Caller, string>;
const as = (person: Caller) => (path: string, options: Parameters<typeof call>[2] = {}) => call(server, path, { token: tokens[person], org: ACME, ...options });
const sha = (bytes: Buffer) => createHash('sha256').update(bytes).digest('hex');

/** The place an upload is filed: a drive place or a resource. */
type Place = { folderId?: string; resourceType?: string; resourceId?: string };

/** Uploads a small text file as the person; answers the presign status and, when it succeeded, the file id. */
async function upload(person: Caller, name: string, place: Place): Promise<{ status: number; id?: string }> {
  const bytes = Buffer.from(`contents of ${name}`);
  const presign = await as(person)('/files/presign-upload', { body: { fileName: name, mimeType: 'text/plain', size: bytes.length, sha256: sha(bytes), ...place } });
  if (presign.status !== 200) return { status: presign.status };
  await fetch(presign.body.uploadUrl, { method: 'PUT', body: new Uint8Array(bytes) });
  const done = await as(person)(`/files/${presign.body.id}/complete`, { body: { sha256: sha(bytes) } });
  expect(done.status).toBe(200);
  return { status: 200, id: presign.body.id };
}

/**
 * One file per way of filing, uploaded by the organisation's owner, and who may read it and who
 * may add a file to the same place. The administrator is named by a role grant on the file at the
 * top of My Drive; the manager by a role grant on the drive folder.
 */
const FILES: Record<string, { place: () => Place; readers: Caller[]; uploaders: Caller[]; by?: Caller; then?: (id: string) => Promise<void> }> = {
  'the top of My Drive (a role grant names the administrator)': {
    place: () => ({}),
    readers: ['owner', 'admin'],
    uploaders: [...CALLERS], // everyone adds to the top of their own My Drive
    then: async (id) => {
      const grant = await as('owner')(`/drive/nodes/file/${id}/permissions`, { body: { scopeType: 'file', principalType: 'role', principalId: 'administrative', role: 'downloader' } });
      expect(grant.status).toBe(204);
    },
  },
  'a drive folder (a role grant names the manager), then attached to a message of a public channel': {
    place: () => ({ folderId: fixture.folderId }),
    readers: ['owner', 'manager'],
    uploaders: ['owner'],
    then: async (id) => {
      const sent = await as('owner')('/messages', { body: { channelId: CHANNELS.general, content: 'see the board file', attachmentIds: [id] } });
      expect(sent.status).toBe(201);
    },
  },
  'a private channel': {
    place: () => ({ resourceType: 'channel', resourceId: CHANNELS.leadership }),
    readers: ['owner', 'admin', 'manager'],
    uploaders: ['owner', 'admin', 'manager'],
  },
  'a project with an external client': {
    place: () => ({ resourceType: 'project', resourceId: PORTAL }),
    readers: ['owner', 'admin', 'manager', 'member', 'external'],
    uploaders: ['owner', 'admin', 'manager', 'member'],
  },
  'an internal bug': {
    place: () => ({ resourceType: 'qa-bug', resourceId: BUGS.internal }),
    readers: ['owner', 'admin', 'manager', 'member'],
    uploaders: ['owner', 'admin'],
  },
  'a client-visible bug, attached as internal': {
    place: () => ({ resourceType: 'qa-bug', resourceId: BUGS.clientVisible }),
    readers: ['owner', 'admin', 'manager', 'member'],
    uploaders: ['owner', 'admin', 'external'],
    then: (id) => attachToBug(id, 'internal'),
  },
  'a client-visible bug, attached as client visible': {
    place: () => ({ resourceType: 'qa-bug', resourceId: BUGS.clientVisible }),
    readers: ['owner', 'admin', 'manager', 'member', 'external'],
    uploaders: ['owner', 'admin', 'external'],
    then: (id) => attachToBug(id, 'client_visible'),
  },
  'a client-visible bug, by the external reporter, not attached yet': {
    place: () => ({ resourceType: 'qa-bug', resourceId: BUGS.clientVisible }),
    by: 'external',
    readers: ['owner', 'admin', 'manager', 'member', 'external'],
    uploaders: ['owner', 'admin', 'external'],
  },
  'a task': {
    place: () => ({ resourceType: 'task', resourceId: MOBILE_TASK }),
    readers: ['owner', 'admin', 'manager', 'member'],
    uploaders: ['owner', 'admin', 'manager', 'member'],
  },
  'a meeting': {
    place: () => ({ resourceType: 'meeting', resourceId: WEEKLY_SYNC }),
    readers: ['owner', 'admin', 'manager', 'member'],
    uploaders: ['owner', 'admin', 'manager', 'member'],
  },
  'a team whiteboard (the manager an editor by name, the others of the team viewers)': {
    place: () => ({ resourceType: 'canvas', resourceId: fixture.canvasId }),
    readers: ['owner', 'admin', 'manager', 'member'],
    uploaders: ['owner', 'manager'],
  },
  'an office document shared with the member as commenter and the manager as editor': {
    place: () => ({ resourceType: 'office_doc', resourceId: fixture.documentId }),
    readers: ['owner', 'manager', 'member'],
    uploaders: ['owner', 'manager'],
  },
  'nothing, then attached to a message of a private channel': {
    place: () => ({}),
    readers: ['owner', 'admin', 'manager'],
    uploaders: [...CALLERS],
    then: async (id) => {
      const sent = await as('owner')('/messages', { body: { channelId: CHANNELS.leadership, content: 'minutes', attachmentIds: [id] } });
      expect(sent.status).toBe(201);
    },
  },
  'nothing, then attached to a task': {
    place: () => ({}),
    readers: ['owner', 'admin', 'manager', 'member'],
    uploaders: [...CALLERS],
    then: async (id) => {
      const attached = await as('owner')(`/tasks/${MOBILE_TASK}/attachments`, { body: { fileId: id } });
      expect(attached.status).toBe(201);
    },
  },
};

async function attachToBug(fileId: string, visibility: string) {
  const attached = await as('owner')(`/projects/${PORTAL}/qa/bugs/${BUGS.clientVisible}/attachments`, { body: { fileId, visibility } });
  expect(attached.status).toBe(204);
}

const fixture = { folderId: '', canvasId: '', documentId: '', ownerId: '', userIds: {} as Record<Caller, string>, ids: {} as Record<string, string> };

beforeAll(async () => {
  server = await startTestServer();
  for (const person of CALLERS) {
    const session = await sessionFor(server, person as Person);
    tokens[person] = session.accessToken;
    fixture.userIds[person] = session.userId;
    if (person === 'owner') fixture.ownerId = session.userId;
  }
  const canvas = await as('owner')('/canvases', { body: { name: 'Roadmap board', visibility: 'team' } });
  fixture.canvasId = canvas.body.id;
  const editor = await as('owner')(`/canvases/${fixture.canvasId}/collaborators`, { body: { userId: fixture.userIds.manager, role: 'editor' } });
  expect(editor.status).toBe(200);
  const doc = await as('owner')('/office/documents', { body: { kind: 'doc', title: 'Launch plan' } });
  fixture.documentId = doc.body.id;
  for (const [person, role] of [['member', 'commenter'], ['manager', 'editor']] as const) {
    const shared = await as('owner')(`/office/documents/${fixture.documentId}/permissions`, { body: { principalType: 'user', principalId: fixture.userIds[person], role } });
    expect(shared.status).toBe(200);
  }
  const folder = await as('owner')('/drive/folders', { body: { name: 'Board' } });
  fixture.folderId = folder.body.id;
  const grant = await as('owner')(`/drive/nodes/folder/${fixture.folderId}/permissions`, { body: { scopeType: 'folder', principalType: 'role', principalId: 'managerial', role: 'downloader' } });
  expect(grant.status).toBe(204);
  for (const [name, file] of Object.entries(FILES)) {
    const { id } = await upload(file.by ?? 'owner', `${name}.txt`, file.place());
    fixture.ids[name] = id!;
    await file.then?.(id!);
  }
});
afterAll(() => server.close());

const ROWS = Object.entries(FILES).flatMap(([name, file]) => CALLERS.map((caller) => [name, caller, file.readers.includes(caller), file.uploaders.includes(caller)] as const));

describe('who may do what with a stored file', () => {
  it.each(ROWS)('filed under %s, the %s: reads %s, adds %s', async (name, caller, reads, adds) => {
    const id = fixture.ids[name]!;
    const req = as(caller);
    const ok = (status: number) => status >= 200 && status < 300;
    const ticket = await req(`/organisations/${ACME}/tickets`, {
      body: { subject: 'See file', description: 'Attached', category: 'Other', assigneeRoleId: 'role-org_admin', attachments: [{ fileId: id }] },
    });
    const got = {
      list: (await req('/files')).body.some((f: { id: string }) => f.id === id),
      read: ok((await req(`/files/${id}`)).status),
      preview: ok((await req(`/files/${id}/preview?type=preview`)).status),
      download: ok((await req(`/files/${id}/download`)).status),
      attach: ok(ticket.status),
      upload: ok((await upload(caller, 'added.txt', FILES[name]!.place())).status),
    };
    expect(got).toEqual({ list: reads, read: reads, preview: reads, download: reads, attach: reads, upload: adds });
  });

  it('lists only what the rule allows when asked by resource: an external reporter gets the client-visible evidence alone', async () => {
    // Of the owner's evidence: her own uploads (the table adds some) are hers to read.
    const evidence = (await as('external')(`/files?resourceType=qa-bug`)).body as { id: string; uploaderId: string }[];
    const listed = evidence.filter((f) => f.uploaderId === fixture.ownerId).map((f) => f.id);
    expect(listed).toEqual([fixture.ids['a client-visible bug, attached as client visible']]);
  });

  it('refuses an upload under a resource that does not exist, or of a kind it does not know', async () => {
    const cases: [Place, number, string][] = [
      [{ resourceType: 'channel', resourceId: '00000000-0000-4000-8000-000000000000' }, 400, 'resourceId must name a channel you can add files to'],
      [{ resourceType: 'qa-bug', resourceId: BUGS.internal }, 400, 'resourceId must name a qa-bug you can add files to'],
      [{ resourceType: 'task' }, 400, 'resourceId should not be empty when resourceType is given'],
      [{ resourceType: 'payslip', resourceId: 'x' }, 400, 'resourceType must be one of: channel, project, task, qa-bug, meeting, canvas, office_doc, avatar, policy_signature, social_media'],
      // A signature image goes only under one's own policy assignment.
      [{ resourceType: 'policy_signature', resourceId: 'no-such-assignment' }, 400, 'resourceId must name a policy_signature you can add files to'],
    ];
    for (const [place, status, message] of cases) {
      const bytes = Buffer.from('x');
      const answer = await as('external')('/files/presign-upload', { body: { fileName: 'x.txt', size: 1, sha256: sha(bytes), ...place } });
      expect(answer, JSON.stringify(place)).toMatchObject({ status, body: { message } });
    }
  });

  it('answers 403 when the caller sees the resource but may not add to it', async () => {
    const bytes = Buffer.from('x');
    const answer = await as('member')('/files/presign-upload', { body: { fileName: 'x.txt', size: 1, sha256: sha(bytes), resourceType: 'qa-bug', resourceId: BUGS.internal } });
    expect(answer).toMatchObject({ status: 403, body: { message: 'You may not add files to this qa-bug' } });
  });
});

describe('names of files and folders', () => {
  const BAD: [string, string][] = [
    ['invoice\u202Efdp.exe', 'must not contain bidirectional control characters (such as U+202E)'],
    ['line\nbreak.txt', 'must not contain control characters or line breaks'],
    ['bell\u0007.txt', 'must not contain control characters or line breaks'],
    ['trailing break\n', 'must not contain control characters or line breaks'],
    ['isolate\u2067.txt', 'must not contain bidirectional control characters (such as U+202E)'],
    ['.', 'must not be "." or ".."'],
    ['..', 'must not be "." or ".."'],
    ['a/b.txt', 'must not contain path separators'],
  ];

  it.each(BAD)('refuses %j as a file name at presign, multipart and form upload, and as a folder name and a new name', async (name, problem) => {
    const owner = as('owner');
    const bytes = Buffer.from('x');
    const described = { fileName: name, size: 1, sha256: sha(bytes) };
    const before = (await owner('/files')).body.length;
    for (const path of ['/files/presign-upload', '/files/multipart/init']) {
      expect(await owner(path, { body: described }), path).toMatchObject({ status: 400, body: { message: `fileName ${problem}` } });
    }
    const form = new FormData();
    form.append('file', new Blob(['x'], { type: 'text/plain' }), name);
    const formAnswer = await owner('/files/upload', { method: 'POST', raw: form });
    // A form's file name cannot carry a line break or the path separator through multipart encoding.
    if (!/[\n/]/.test(name)) expect(formAnswer).toMatchObject({ status: 400, body: { message: `fileName ${problem}` } });
    expect(await owner('/drive/folders', { body: { name } })).toMatchObject({ status: 400, body: { message: `name ${problem}` } });
    expect(await owner(`/drive/nodes/folder/${fixture.folderId}`, { method: 'PATCH', body: { name } })).toMatchObject({ status: 400, body: { message: `name ${problem}` } });
    expect((await owner('/files')).body.length).toBe(before);
  });

  it('keeps ordinary names, accents, scripts written right to left and dots inside a name', async () => {
    for (const name of ['Résumé final.pdf', 'تقرير.txt', '.env.example', '...']) {
      const bytes = Buffer.from('x');
      expect((await as('owner')('/files/presign-upload', { body: { fileName: name, size: 1, sha256: sha(bytes) } })).status, name).toBe(200);
    }
  });
});

describe('the listing in pages', () => {
  it('answers at most take files after the cursor, the same files as the whole listing, and refuses a bad take', async () => {
    const whole = (await as('manager')('/files')).body.map((f: { id: string }) => f.id);
    expect(whole.length).toBeGreaterThan(3);
    const seen: string[] = [];
    let cursor: string | null = null;
    do {
      const page = await as('manager')(`/files?take=2${cursor ? `&cursor=${cursor}` : ''}`);
      expect(page.body.length).toBeLessThanOrEqual(2);
      seen.push(...page.body.map((f: { id: string }) => f.id));
      cursor = page.headers.get('x-next-cursor');
    } while (cursor);
    expect(seen).toEqual(whole);
    for (const take of ['0', '1001', 'ten']) expect((await as('manager')(`/files?take=${take}`)).status, take).toBe(400);
  });
});
