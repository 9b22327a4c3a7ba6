/**
 * A 200 MiB drive upload (the client's multipart road: start, sign parts a batch at a time, PUT
 * each part in order, report, complete, all under the file access rule) against one plain PUT of
 * the same bytes to a presigned address, in one run. Prints milliseconds, MB/s and the ratio of
 * the drive's speed to the plain PUT's (the goal is at least 0.8).
 *   npx tsx bench/drive_upload.ts [MiB] [rounds]
 */
import { createHash, randomBytes } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { startServer } from '../src/server.ts';
import { openSession } from '../src/auth/sessions.ts';
import type { Ctx } from '../src/core/http.ts';

const MIB = Number(process.argv[2] ?? 200);
const ROUNDS = Number(process.argv[3] ?? 3);
const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const size = MIB * 1024 * 1024;
const server = await startServer({ port: 0, seedPath: fileURLToPath(new URL('../seed.json', import.meta.url)), uploadLimit: size + 1024 });
const user = server.app.store.users.byEmail('mike.member@acme.test')!;
const { accessToken } = await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as unknown as Ctx, user);
const headers = { Authorization: `Bearer ${accessToken}`, 'x-organisation-id': ORG, 'Content-Type': 'application/json' };
const api = async (path: string, body: unknown, method = 'POST') => {
  const res = await fetch(server.url + path, { method, headers, body: JSON.stringify(body) });
  if (!res.ok) throw new Error(`${method} ${path}: ${res.status} ${await res.text()}`);
  return res.status === 204 ? null : res.json();
};

const bytes = randomBytes(size);
const sha256 = createHash('sha256').update(bytes).digest('hex');
const describe = (name: string) => ({ fileName: name, mimeType: 'application/octet-stream', size, sha256 });
const put = (url: string, body: Uint8Array) => fetch(url, { method: 'PUT', headers: { 'Content-Type': 'application/octet-stream' }, body: body as unknown as BodyInit });

async function plainPut(): Promise<number> {
  const { id, uploadUrl } = await api('/files/presign-upload', describe('plain.bin'));
  const start = performance.now();
  const res = await put(uploadUrl, bytes);
  if (!res.ok) throw new Error(`plain PUT: ${res.status}`);
  const took = performance.now() - start;
  server.app.store.blobs.delete(`upload:${id}`);
  server.app.store.files.remove(id);
  return took;
}

async function driveUpload(): Promise<number> {
  const start = performance.now();
  const { sessionId, partCount, partSize } = await api('/files/multipart/init', describe('drive.bin'));
  for (let first = 1; first <= partCount; first += 100) {
    const batch = Array.from({ length: Math.min(100, partCount - first + 1) }, (_, i) => first + i);
    const urls = await api(`/files/multipart/${sessionId}/sign-parts`, { partNumbers: batch });
    const parts = [];
    for (const n of batch) {
      const chunk = bytes.subarray((n - 1) * partSize, Math.min(n * partSize, size));
      const res = await put(urls[String(n)], chunk);
      if (!res.ok) throw new Error(`part ${n}: ${res.status}`);
      parts.push({ partNumber: n, etag: res.headers.get('etag'), size: chunk.length });
    }
    await api(`/files/multipart/${sessionId}/parts`, { parts }, 'PUT');
  }
  const file = await api(`/files/multipart/${sessionId}/complete`, {});
  const took = performance.now() - start;
  server.app.store.blobs.delete(file.id);
  server.app.store.files.remove(file.id);
  return took;
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;
const plain: number[] = [];
const drive: number[] = [];
await plainPut();
await driveUpload();
for (let i = 0; i < ROUNDS; i++) {
  plain.push(await plainPut());
  drive.push(await driveUpload());
}
const rate = (ms: number) => ((size / 1e6) / (ms / 1000)).toFixed(0);
console.log(`${MIB} MiB, median of ${ROUNDS}: plain PUT ${median(plain).toFixed(0)} ms (${rate(median(plain))} MB/s), drive upload ${median(drive).toFixed(0)} ms (${rate(median(drive))} MB/s)`);
console.log(`drive / plain speed: ${(median(plain) / median(drive)).toFixed(2)}× (goal ≥ 0.8×)`);
await server.close();
