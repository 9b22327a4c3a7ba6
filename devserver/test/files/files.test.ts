import { createHash } from 'node:crypto';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, CHANNELS, call, sessionFor, startTestServer, type Person } from '../harness.ts';

const PART = 16;
let server: RunningServer;
let token: string;
beforeAll(async () => {
  server = await startTestServer({ partSize: PART, uploadLimit: 1024 * 1024 });
});
afterAll(() => server.close());
beforeEach(async () => {
  await server.reset();
  token = (await sessionFor(server, 'member')).accessToken;
});

const sha256 = (bytes: Buffer) => createHash('sha256').update(bytes).digest('hex');
const api = (path: string, options: Parameters<typeof call>[2] = {}) => call(server, path, { token, org: ACME, ...options });
const describeFile = (bytes: Buffer, extra: Record<string, unknown> = {}) => ({
  fileName: 'notes.txt', mimeType: 'text/plain', size: bytes.length, category: 'attachment', resourceType: 'channel', resourceId: CHANNELS.general, sha256: sha256(bytes), ...extra,
});
const put = (url: string, bytes: Buffer) => fetch(url, { method: 'PUT', headers: { 'Content-Type': 'application/octet-stream' }, body: new Uint8Array(bytes) });

/** Runs the client's multipart steps; answers the completion. */
async function multipart(bytes: Buffer, declaredSha = sha256(bytes)) {
  const init = await api('/files/multipart/init', { body: describeFile(bytes, { sha256: declaredSha }) });
  expect(init.body).toEqual({ sessionId: expect.any(String), partCount: Math.ceil(bytes.length / PART), partSize: PART });
  const { sessionId, partCount } = init.body;
  const numbers = Array.from({ length: partCount }, (_, i) => i + 1);
  const urls = (await api(`/files/multipart/${sessionId}/sign-parts`, { body: { partNumbers: numbers } })).body;
  const parts = [];
  for (const n of numbers) {
    const chunk = bytes.subarray((n - 1) * PART, Math.min(n * PART, bytes.length));
    const response = await put(urls[String(n)], chunk);
    expect(response.status).toBe(200);
    parts.push({ partNumber: n, etag: response.headers.get('etag'), size: chunk.length });
  }
  expect((await api(`/files/multipart/${sessionId}/parts`, { method: 'PUT', body: { parts } })).status).toBe(204);
  return { sessionId, complete: await api(`/files/multipart/${sessionId}/complete`, { body: {} }) };
}

describe('presigned single upload', () => {
  it('stores the bytes, completes with the SHA-256 and serves record, download and preview', async () => {
    const bytes = Buffer.from('hello from the development server');
    const presign = await api('/files/presign-upload', { body: describeFile(bytes) });
    expect(presign.body).toEqual({ id: expect.any(String), uploadUrl: expect.stringContaining('/storage/uploads/'), uploadHeaders: {} });
    const stored = await put(presign.body.uploadUrl, bytes);
    expect(stored.status).toBe(200);
    expect(stored.headers.get('etag')).toMatch(/^"[0-9a-f]{32}"$/);
    const done = await api(`/files/${presign.body.id}/complete`, { body: { sha256: sha256(bytes) } });
    expect(done.body).toMatchObject({ id: presign.body.id, originalName: 'notes.txt', size: bytes.length, status: 'processed', metadata: { textPreview: bytes.toString() } });

    const record = await api(`/files/${presign.body.id}`);
    expect(record.body.downloadUrl).toContain('/storage/files/');
    expect(Buffer.from(await (await fetch(record.body.downloadUrl)).arrayBuffer())).toEqual(bytes);
    const download = await api(`/files/${presign.body.id}/download?stream=true`);
    expect(download.body).toBe(bytes.toString());
    expect(download.headers.get('content-disposition')).toBe("attachment; filename*=UTF-8''notes.txt");
    expect((await api(`/files/${presign.body.id}/preview?type=preview`)).body).toBe(bytes.toString());
    expect((await api(`/files/${presign.body.id}/preview?type=thumbnail`)).status).toBe(404);
    expect((await api(`/files?resourceType=channel&resourceId=${CHANNELS.general}`)).body).toHaveLength(1);
  });

  it.each([
    ['a range from the start', 'bytes=0-3', 206, 'bytes 0-3/10', '0123'],
    ['a range from the middle to the end', 'bytes=6-', 206, 'bytes 6-9/10', '6789'],
    ['the last bytes', 'bytes=-3', 206, 'bytes 7-9/10', '789'],
    ['an end past the file', 'bytes=8-99', 206, 'bytes 8-9/10', '89'],
    ['a start past the file', 'bytes=10-', 416, 'bytes */10', ''],
    ['several ranges (answered whole)', 'bytes=0-1,4-5', 200, null, '0123456789'],
  ])('the store answers %s for a media element that streams', async (_case, range, status, contentRange, body) => {
    const bytes = Buffer.from('0123456789');
    const presign = await api('/files/presign-upload', { body: describeFile(bytes) });
    await put(presign.body.uploadUrl, bytes);
    await api(`/files/${presign.body.id}/complete`, { body: { sha256: sha256(bytes) } });
    const res = await fetch((await api(`/files/${presign.body.id}`)).body.downloadUrl, { headers: { range } });
    expect(res.status).toBe(status);
    expect(res.headers.get('content-range')).toBe(contentRange);
    expect(await res.text()).toBe(body);
  });

  it('refuses a completion whose checksum differs, and a PUT with a forged signature', async () => {
    const bytes = Buffer.from('some bytes');
    const presign = await api('/files/presign-upload', { body: describeFile(bytes) });
    await put(presign.body.uploadUrl, bytes);
    const wrong = await api(`/files/${presign.body.id}/complete`, { body: { sha256: sha256(Buffer.from('other')) } });
    expect(wrong).toMatchObject({ status: 400, body: { code: 'CHECKSUM_MISMATCH' } });
    const forged = presign.body.uploadUrl.replace(/signature=[0-9a-f]/, 'signature=g');
    expect((await put(forged, bytes)).status).toBe(403);
  });
});

describe('multipart upload', () => {
  it('assembles parts whose ETags were reported and answers the file record', async () => {
    const bytes = Buffer.from('0123456789abcdef'.repeat(4) + 'tail');
    const { complete } = await multipart(bytes);
    expect(complete).toMatchObject({ status: 200, body: { status: 'processed', size: bytes.length } });
    expect((await api(`/files/${complete.body.id}/download`)).body).toBe(bytes.toString());
  });

  it('refuses completion when the assembled bytes do not match the SHA-256, and abort removes the session', async () => {
    const bytes = Buffer.from('x'.repeat(40));
    const { sessionId, complete } = await multipart(bytes, sha256(Buffer.from('y'.repeat(40))));
    expect(complete).toMatchObject({ status: 400, body: { code: 'CHECKSUM_MISMATCH' } });
    expect((await api(`/files/multipart/${sessionId}/abort`, { body: {} })).status).toBe(204);
    expect((await api(`/files/multipart/${sessionId}/complete`, { body: {} })).status).toBe(404);
    expect((await api('/files')).body).toEqual([]);
  });

  // The whole file's digest is carried along as parts arrive in order; any other order, a part sent
  // again or a refused part must still leave the completion checking the bytes it holds.
  const A = Buffer.from('a'.repeat(PART));
  const B = Buffer.from('b'.repeat(PART));
  const T = Buffer.from('tail');
  it.each([
    ['in order', [[1, A], [2, B], [3, T]], Buffer.concat([A, B, T])],
    ['out of order', [[3, T], [2, B], [1, A]], Buffer.concat([A, B, T])],
    ['with a hashed part sent again with other bytes', [[1, A], [2, B], [3, T], [1, B]], Buffer.concat([B, B, T])],
    ['with a part refused for its size, then sent whole', [[1, A], [2, Buffer.from('short')], [2, B], [3, T]], Buffer.concat([A, B, T])],
  ] as [string, [number, Buffer][], Buffer][])('completes parts sent %s with the digest of the bytes held last', async (_case, puts, stored) => {
    const firstSent = Buffer.concat([A, B, T]);
    const other = stored.equals(firstSent) ? Buffer.concat([firstSent, Buffer.from('x')]).subarray(1) : firstSent;
    for (const declared of [stored, other]) {
      const init = await api('/files/multipart/init', { body: describeFile(stored, { sha256: sha256(declared) }) });
      const { sessionId } = init.body;
      const urls = (await api(`/files/multipart/${sessionId}/sign-parts`, { body: { partNumbers: [1, 2, 3] } })).body;
      const etags = new Map<number, string | null>();
      for (const [n, bytes] of puts) {
        const response = await put(urls[String(n)], bytes);
        if (response.ok) etags.set(n, response.headers.get('etag'));
      }
      const parts = [1, 2, 3].map((n) => ({ partNumber: n, etag: etags.get(n), size: n === 3 ? T.length : PART }));
      expect((await api(`/files/multipart/${sessionId}/parts`, { method: 'PUT', body: { parts } })).status).toBe(204);
      const complete = await api(`/files/multipart/${sessionId}/complete`, { body: {} });
      if (declared !== stored) {
        expect(complete).toMatchObject({ status: 400, body: { code: 'CHECKSUM_MISMATCH' } });
        continue;
      }
      expect(complete).toMatchObject({ status: 200, body: { status: 'processed', size: stored.length } });
      expect((await api(`/files/${complete.body.id}/download`)).body).toBe(stored.toString());
    }
  });

  it.each([
    ['a part never uploaded', async (id: string) => api(`/files/multipart/${id}/parts`, { method: 'PUT', body: { parts: [{ partNumber: 1, etag: '"x"', size: PART }] } })],
    ['completion before any part', async (id: string) => api(`/files/multipart/${id}/complete`, { body: {} })],
    ['signing part 0', async (id: string) => api(`/files/multipart/${id}/sign-parts`, { body: { partNumbers: [0] } })],
  ])('refuses %s with 400', async (_case, step) => {
    const init = await api('/files/multipart/init', { body: describeFile(Buffer.alloc(40)) });
    expect((await step(init.body.sessionId)).status).toBe(400);
  });

  it('does not let another member touch the session', async () => {
    const init = await api('/files/multipart/init', { body: describeFile(Buffer.alloc(40)) });
    const other = await sessionFor(server, 'manager');
    expect((await call(server, `/files/multipart/${init.body.sessionId}/abort`, { token: other.accessToken, org: ACME, body: {} })).status).toBe(404);
  });
});

describe('form upload', () => {
  it('stores a file sent as multipart form data', async () => {
    const form = new FormData();
    form.append('file', new Blob(['form bytes'], { type: 'text/plain' }), 'form.txt');
    form.append('resourceType', 'channel');
    form.append('resourceId', CHANNELS.general);
    form.append('metadata', JSON.stringify({ source: 'fallback' }));
    const answer = await api('/files/upload', { method: 'POST', raw: form });
    expect(answer).toMatchObject({ status: 201, body: { originalName: 'form.txt', resourceType: 'channel', status: 'processed', metadata: { source: 'fallback' } } });
  });

  it('refuses a form without a file', async () => {
    const form = new FormData();
    form.append('resourceType', 'task');
    expect((await api('/files/upload', { method: 'POST', raw: form })).status).toBe(400);
  });
});

describe('who reads a file', () => {
  /** A processed file filed under a channel, uploaded by the person. */
  async function fileIn(person: Person, channelId: string) {
    const uploader = await sessionFor(server, person);
    const form = new FormData();
    form.append('file', new Blob(['board minutes'], { type: 'text/plain' }), 'minutes.txt');
    form.append('resourceType', 'channel');
    form.append('resourceId', channelId);
    const answer = await call(server, '/files/upload', { token: uploader.accessToken, org: ACME, method: 'POST', raw: form });
    expect(answer.status).toBe(201);
    return answer.body.id as string;
  }

  it('keeps a file of a private channel from a member outside it: list, record, download and preview', async () => {
    const id = await fileIn('owner', CHANNELS.leadership); // Mike is not in leadership
    const outsider = (path: string) => call(server, path, { token, org: ACME });
    expect((await outsider('/files')).body.map((f: { id: string }) => f.id)).not.toContain(id);
    for (const path of [`/files/${id}`, `/files/${id}/download`, `/files/${id}/preview`]) expect((await outsider(path)).status, path).toBe(404);
    const insider = await sessionFor(server, 'manager');
    expect((await call(server, `/files/${id}/download`, { token: insider.accessToken, org: ACME })).body).toBe('board minutes');
  });

  it('lets every reader of a public channel read its files', async () => {
    const id = await fileIn('owner', CHANNELS.general);
    expect((await api(`/files/${id}/download`)).body).toBe('board minutes');
  });

  it('refuses to file an upload under a channel the uploader cannot read, and to attach a file one cannot read', async () => {
    const bytes = Buffer.from('x');
    const filed = await api('/files/presign-upload', { body: describeFile(bytes, { resourceId: CHANNELS.leadership }) });
    expect(filed).toMatchObject({ status: 400, body: { message: 'resourceId must name a channel you can add files to' } });
    const secret = await fileIn('owner', CHANNELS.leadership);
    const sent = await api('/messages', { body: { channelId: CHANNELS.general, content: 'look', attachmentIds: [secret] } });
    expect(sent.status).toBe(400);
  });
});

describe('media type', () => {
  it.each([
    ['a line break', 'text/plain\r\nX-Injected: 1'],
    ['no subtype', 'text'],
    ['a blank inside', 'text/ plain'],
  ])('refuses a mimeType with %s at registration, and stores nothing', async (_case, mimeType) => {
    const answer = await api('/files/presign-upload', { body: describeFile(Buffer.from('x'), { mimeType }) });
    expect(answer).toMatchObject({ status: 400, body: { message: 'mimeType must be a media type such as text/plain' } });
    expect(server.app.store.files.list()).toEqual([]);
  });

  it('accepts a media type with parameters and serves it as the download type', async () => {
    const bytes = Buffer.from('a,b');
    const presign = await api('/files/presign-upload', { body: describeFile(bytes, { mimeType: 'text/csv; charset="utf-8"' }) });
    await put(presign.body.uploadUrl, bytes);
    await api(`/files/${presign.body.id}/complete`, { body: { sha256: sha256(bytes) } });
    expect((await api(`/files/${presign.body.id}/download`)).headers.get('content-type')).toBe('text/csv; charset="utf-8"');
  });
});
