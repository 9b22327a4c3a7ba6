import type { TransportRequest } from '../api';
import { setActiveOrganisation } from '../auth';
import { answer, installFakeTransport, installMemoryVault, resetFakes, toResponse, type FakeAnswer } from '../testing';
import { setUploadNetwork, type PutOptions, type PutResult } from './upload_network';
import { uploadFile } from './upload_file';
import { sha256OfBlob } from './lib/sha256';

const MiB = 1024 * 1024;

/**
 * A large file of zeros that holds no bytes: slices are made on demand, so
 * the tests of 64 MiB and more stay small and quick.
 */
class ZeroFile extends Blob {
  constructor(private readonly total: number, readonly name = '', type = '') {
    super([], { type });
  }
  override get size() {
    return this.total;
  }
  override slice(start = 0, end = this.total): Blob {
    const size = Math.max(0, Math.min(end, this.total) - start);
    return { size, type: '', arrayBuffer: async () => new ArrayBuffer(size) } as unknown as Blob;
  }
}

// Hashing itself is proven in sha256.test.ts; here every file has this digest.
const DIGEST = 'ab'.repeat(32);
vi.mock('./lib/sha256', () => ({ sha256OfBlob: vi.fn(async () => DIGEST) }));
const RECORD = { id: 'f1', originalName: 'a.bin', mimeType: 'application/octet-stream', size: 1, status: 'processed' };

interface Put {
  url: string;
  size: number;
  headers: Record<string, string>;
}

let puts: Put[];
let forms: FormData[];
let putAnswer: (put: Put, options: PutOptions) => Promise<PutResult>;

function route(handlers: Record<string, (request: TransportRequest) => FakeAnswer>) {
  return installFakeTransport((request) => {
    const key = `${request.method} ${new URL(request.url).pathname}`;
    for (const [pattern, handler] of Object.entries(handlers)) if (new RegExp(`^${pattern}$`).test(key)) return handler(request);
    return answer(404, { message: 'Cannot find route' });
  });
}

const requested = (requests: TransportRequest[]) => requests.map((r) => `${r.method} ${new URL(r.url).pathname}`);
const body = (request: TransportRequest) => JSON.parse(String(request.body));

beforeEach(() => {
  installMemoryVault();
  setActiveOrganisation('org-a');
  puts = [];
  forms = [];
  putAnswer = async (put) => ({ status: 200, etag: `"etag-${put.url.split('/').pop()}"` });
  setUploadNetwork({
    putBlob: async (url, blob, options) => {
      const put = { url, size: blob.size, headers: options.headers };
      puts.push(put);
      options.onProgress?.(blob.size / 2);
      return putAnswer(put, options);
    },
    postForm: async (_url, form) => {
      forms.push(form);
      return toResponse(answer(201, { ...RECORD, id: 'from-form' }));
    },
  });
});

afterEach(() => {
  resetFakes();
  setUploadNetwork(null);
});

const multipartServer = (partSize: number, partCount: number) => ({
  'POST /files/multipart/init': () => answer(200, { sessionId: 's1', partCount, partSize }),
  'POST /files/multipart/s1/sign-parts': (r: TransportRequest) =>
    answer(200, Object.fromEntries(body(r).partNumbers.map((n: number) => [String(n), `https://storage.test/s1/${n}`]))),
  'PUT /files/multipart/s1/parts': () => answer(200),
  'POST /files/multipart/s1/complete': () => answer(200, RECORD),
  'POST /files/multipart/s1/abort': () => answer(200),
});

describe('multipart uploads', () => {
  it('a 65 MiB file with 8 MiB parts goes as 9 parts in one batch, one parts report and one completion', async () => {
    const file = new ZeroFile(65 * MiB, 'big.bin', 'video/mp4');
    const requests = route(multipartServer(8 * MiB, 9));
    const progress: number[] = [];
    await expect(uploadFile(file, { resourceType: 'channel', resourceId: 'c1' }, { folderId: 'd1' }, (p) => progress.push(p))).resolves.toEqual(RECORD);
    expect(requested(requests)).toEqual([
      'POST /files/multipart/init',
      'POST /files/multipart/s1/sign-parts',
      'PUT /files/multipart/s1/parts',
      'POST /files/multipart/s1/complete',
    ]);
    expect(body(requests[0]!)).toMatchObject({
      fileName: 'big.bin', mimeType: 'video/mp4', size: 65 * MiB, category: 'attachment', resourceType: 'channel', resourceId: 'c1', folderId: 'd1',
      sha256: DIGEST,
    });
    expect(body(requests[1]!)).toEqual({ partNumbers: [1, 2, 3, 4, 5, 6, 7, 8, 9] });
    expect(puts.map((p) => p.size)).toEqual([...Array(8).fill(8 * MiB), MiB]);
    expect(puts[0]!.headers).toEqual({ 'Content-Type': 'video/mp4' });
    expect(body(requests[2]!).parts[8]).toEqual({ partNumber: 9, etag: '"etag-9"', size: MiB });
    expect(progress.every((p, i) => p <= 99 || i === progress.length - 1)).toBe(true);
    expect(progress.slice(-2)).toEqual([99, 100]);
    expect([...progress].sort((a, b) => a - b)).toEqual(progress);
  });

  it('collects the ETags of 260 parts and reports them a batch at a time', async () => {
    const partSize = 256 * 1024;
    const file = new ZeroFile(65 * MiB);
    const requests = route(multipartServer(partSize, 260));
    await uploadFile(file);
    const reports = requests.filter((r) => r.url.endsWith('/parts')).map((r) => body(r).parts);
    expect(reports.map((parts) => parts.length)).toEqual([100, 100, 60]);
    expect(reports.flat().map((p: { partNumber: number; etag: string }) => [p.partNumber, p.etag])).toEqual(
      Array.from({ length: 260 }, (_, i) => [i + 1, `"etag-${i + 1}"`]),
    );
    expect(requests.filter((r) => r.url.endsWith('/sign-parts')).map((r) => body(r).partNumbers.length)).toEqual([100, 100, 60]);
  });

  it.each([
    ['a part without an ETag', { status: 200, etag: null }, 0, 'Missing ETag for part 2'],
    ['a refused part', { status: 403, etag: null }, 403, "Couldn't upload part 2 of 9 — please try again."],
  ])('%s aborts the session on the server', async (_, second, status, raw) => {
    putAnswer = async (put) => (put.url.endsWith('/2') ? second : { status: 200, etag: '"e"' });
    const requests = route({ ...multipartServer(8 * MiB, 9), 'POST /files/presign-upload': () => answer(403, { message: 'Forbidden' }) });
    const error = await uploadFile(new ZeroFile(65 * MiB)).catch((e: unknown) => e);
    expect(requested(requests)).toContain('POST /files/multipart/s1/abort');
    expect(requested(requests)).not.toContain('PUT /files/multipart/s1/parts');
    if (status === 0) expect(error).toMatchObject({ status: 403 }); // status 0 goes on to the presigned path, refused here
    else expect(error).toMatchObject({ status, rawMessage: raw });
  });
});

describe('single uploads and the fallbacks', () => {
  it('a small file goes in one presigned PUT, then completion with its digest', async () => {
    const requests = route({
      'POST /files/presign-upload': () => answer(200, { id: 'f9', uploadUrl: 'https://storage.test/u/f9', uploadHeaders: { 'x-amz-acl': 'private' } }),
      'POST /files/f9/complete': () => answer(200, RECORD),
    });
    await expect(uploadFile(new File(['hello'], 'h.txt', { type: 'text/plain' }))).resolves.toEqual(RECORD);
    expect(puts[0]!.headers).toEqual({ 'Content-Type': 'text/plain', 'x-amz-acl': 'private' });
    expect(body(requests[1]!)).toEqual({ sha256: DIGEST });
  });

  it('a server without the multipart and presign endpoints still receives the file through the form upload', async () => {
    route({});
    const file = new ZeroFile(64 * MiB, 'big.bin');
    await expect(uploadFile(file, { resourceType: 'task', resourceId: 't1', metadata: { a: 1 } }, { driveId: 'dr' })).resolves.toMatchObject({ id: 'from-form' });
    const form = forms[0]!;
    expect([...form.keys()]).toEqual(['file', 'resourceType', 'resourceId', 'metadata', 'driveId']);
    expect([(form.get('file') as File).name, form.get('metadata')]).toEqual(['big.bin', '{"a":1}']);
  });

  it('a platform that cannot hash goes straight to the form upload', async () => {
    vi.mocked(sha256OfBlob).mockResolvedValueOnce(null);
    const requests = route({});
    await expect(uploadFile(new Blob(['x']))).resolves.toMatchObject({ id: 'from-form' });
    expect(requests).toEqual([]);
  });

  it('a failed presigned PUT falls back to the form upload', async () => {
    putAnswer = async () => ({ status: 500, etag: null });
    route({ 'POST /files/presign-upload': () => answer(200, { id: 'f9', uploadUrl: 'https://storage.test/u/f9' }) });
    await expect(uploadFile(new Blob(['x']))).resolves.toMatchObject({ id: 'from-form' });
  });

  it('a presign refused for another reason than 404 is the result', async () => {
    route({ 'POST /files/presign-upload': () => answer(413, { message: 'File too large' }) });
    await expect(uploadFile(new Blob(['x']))).rejects.toMatchObject({ status: 413 });
    expect(forms).toEqual([]);
  });

  it('cancelling during the presigned PUT fails with "Upload cancelled" and does not fall back', async () => {
    const controller = new AbortController();
    putAnswer = async () => {
      controller.abort();
      throw new (await import('../api')).ApiError(0, 'Upload cancelled');
    };
    route({ 'POST /files/presign-upload': () => answer(200, { id: 'f9', uploadUrl: 'https://storage.test/u/f9' }) });
    await expect(uploadFile(new Blob(['x']), undefined, {}, undefined, controller.signal)).rejects.toMatchObject({
      status: 0,
      rawMessage: 'Upload cancelled',
    });
    expect(forms).toEqual([]);
  });
});
