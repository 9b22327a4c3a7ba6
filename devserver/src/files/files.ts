import { createHash } from 'node:crypto';
import type { ServerResponse } from 'node:http';
import type { App } from '../core/app.ts';
import { ANSWERED, type Ctx, HttpError, badRequest, forbidden, notFound } from '../core/http.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { holds } from '../organisations/roles.ts';
import type { Router } from '../core/router.ts';
import { UrlSigner, sha256Hex } from './storage.ts';
import type { MultipartSession, StoredFile } from './records.ts';
import { Fields, ID_PATTERN, MEDIA_TYPE_PATTERN, SHA256_PATTERN } from '../core/validate.ts';
import { RANK, drivePlacement, isPlacedInDrive, rankOn } from '../drive/access.ts';
import { FileReader, canReadFile, mayFileUnder } from './access.ts';
import { nodeNameProblem } from './names.ts';

export { canReadFile };
import { addVersion } from '../drive/versions.ts';

const MAX_PARTS = 10_000;
const SIGN_BATCH = 100;
const PREVIEW_BYTES = 64 * 1024;
const MAX_PAGE = 1000;
const checksumMismatch = () => badRequest('Checksum mismatch: the uploaded bytes do not match the sha256 given', 'CHECKSUM_MISMATCH');

function sendBytes(res: ServerResponse, bytes: Buffer, headers: Record<string, string>): typeof ANSWERED {
  res.writeHead(200, { ...headers, 'Content-Length': bytes.length, 'X-Content-Type-Options': 'nosniff' });
  res.end(bytes);
  return ANSWERED;
}

/**
 * The object store's answer to a read: the whole file, or the one byte range asked for (206), as a
 * media element asks while it streams and seeks; a range past the end is refused (416).
 */
function sendRange(res: ServerResponse, bytes: Buffer, range: string | undefined, headers: Record<string, string>): typeof ANSWERED {
  const asked = range?.match(/^bytes=(\d*)-(\d*)$/);
  if (!asked || (asked[1] === '' && asked[2] === '')) {
    res.writeHead(200, { ...headers, 'Accept-Ranges': 'bytes', 'Content-Length': bytes.length, 'X-Content-Type-Options': 'nosniff' });
    res.end(bytes);
    return ANSWERED;
  }
  // "bytes=-N" is the last N bytes; an end past the file stops at its last byte.
  const start = asked[1] === '' ? Math.max(0, bytes.length - Number(asked[2])) : Number(asked[1]);
  const end = asked[1] === '' || asked[2] === '' ? bytes.length - 1 : Math.min(Number(asked[2]), bytes.length - 1);
  if (start >= bytes.length || start > end) {
    res.writeHead(416, { 'Content-Range': `bytes */${bytes.length}` });
    res.end();
    return ANSWERED;
  }
  res.writeHead(206, {
    ...headers,
    'Accept-Ranges': 'bytes',
    'Content-Range': `bytes ${start}-${end}/${bytes.length}`,
    'Content-Length': end - start + 1,
    'X-Content-Type-Options': 'nosniff',
  });
  res.end(bytes.subarray(start, end + 1));
  return ANSWERED;
}

function isTextual(mimeType: string): boolean {
  return /^text\/|^application\/(json|xml|csv)|\+json$|\+xml$/i.test(mimeType);
}

/** File records, presigned single and multipart uploads, the form upload, downloads and previews. */
export function registerFileRoutes(router: Router, app: App): void {
  const { store, config } = app;
  const urls = new UrlSigner(() => config.publicUrl);

  async function access(ctx: Ctx): Promise<OrgAccess> {
    return organisationAccess(app, ctx, await authenticate(app, ctx));
  }

  function describe(who: OrgAccess, f: Fields, body: Record<string, unknown>) {
    // Checked before trimming, so a line break at either end is refused rather than quietly dropped.
    const rawName = f.text('fileName', { max: 255, trim: false });
    const fileName = rawName.trim();
    if (rawName && !fileName) f.problem('fileName should not be empty');
    // The type is sent back as the Content-Type of every download, so it must be one.
    const mimeType = f.text('mimeType', { max: 200, optional: true }) || 'application/octet-stream';
    if (!MEDIA_TYPE_PATTERN.test(mimeType)) f.problem('mimeType must be a media type such as text/plain');
    const size = f.integer('size', { min: 0, max: config.uploadLimit });
    const sha256 = f.pattern('sha256', SHA256_PATTERN, 'a lower-case hexadecimal SHA-256 digest');
    const optionalId = (name: string) => (body[name] == null ? null : f.text(name, { max: 100 }) || null);
    const metadata = f.object('metadata') ?? {};
    const nameProblem = nodeNameProblem(rawName);
    if (rawName && nameProblem) f.problem(`fileName ${nameProblem}`);
    const fields = {
      originalName: fileName, mimeType, size, sha256, metadata,
      resourceType: optionalId('resourceType'), resourceId: optionalId('resourceId'), workspaceId: optionalId('workspaceId'),
      folderId: optionalId('folderId'), driveId: optionalId('driveId'),
    };
    // An upload filed under a resource needs a resource that exists and that the uploader may add to.
    const filing = mayFileUnder(app, who.organisation.id, who.user.id, fields.resourceType, fields.resourceId);
    if (!filing.ok && filing.status === 403) throw forbidden(filing.problem, 'INSUFFICIENT_PERMISSIONS');
    else if (!filing.ok) f.problem(filing.problem);
    if (isPlacedInDrive(fields)) {
      const place = drivePlacement(app, who.organisation.id, who.user.id, fields.folderId, fields.folderId && body.driveId == null ? undefined : fields.driveId);
      if (!place.ok) f.problem(place.status === 403 ? 'folderId and driveId must name a place of the drive you may add files to' : `${place.problem}: folderId and driveId must name a place of the drive`);
      else fields.driveId = place.driveId;
    }
    return fields;
  }

  function newRecord(who: OrgAccess, fields: ReturnType<typeof describe>): StoredFile {
    const now = new Date().toISOString();
    return store.files.insert({ ...fields, organisationId: who.organisation.id, uploaderId: who.user.id, status: 'pending', version: 1, trashedAt: null, trashedWith: null, createdAt: now, updatedAt: now });
  }

  function finish(file: StoredFile, bytes: Buffer): StoredFile {
    // In a drive folder or shared drive, a file of the same name that the uploader may edit takes the bytes as its next version.
    const same = isPlacedInDrive(file) && !file.resourceType ? store.files.find((x) =>
      x.id !== file.id && x.organisationId === file.organisationId && x.status === 'processed' && !x.trashedAt && !x.resourceType &&
      x.folderId === file.folderId && x.driveId === file.driveId && x.originalName === file.originalName) : undefined;
    if (same && rankOn(app, { type: 'file', record: same }, file.uploaderId) >= RANK.edit) {
      store.files.remove(file.id);
      const updated = addVersion(app, same, bytes, null);
      app.hub.sync(file.organisationId, 'file.updated', same.id);
      return updated;
    }
    store.blobs.set(file.id, bytes);
    const metadata = { ...file.metadata, scan: { status: 'clean' } } as Record<string, unknown>;
    if (isTextual(file.mimeType)) metadata.textPreview = bytes.subarray(0, 2000).toString('utf8');
    const done = store.files.update(file.id, { status: 'processed', metadata, updatedAt: new Date().toISOString() })!;
    app.hub.sync(file.organisationId, 'file.created', file.id);
    return done;
  }

  /** A file of the caller's organisation that the caller may read, else 404 (whether or not it exists elsewhere). */
  function fileOf(who: OrgAccess, id: string): StoredFile {
    const file = store.files.get(id);
    if (!file || file.organisationId !== who.organisation.id || !canReadFile(app, file, who.user.id)) throw notFound('File not found');
    return file;
  }

  function sessionOf(who: OrgAccess, id: string): MultipartSession {
    const session = store.multipart.get(id);
    if (!session || session.organisationId !== who.organisation.id || session.uploaderId !== who.user.id) throw notFound('Upload session not found');
    return session;
  }

  const partLength = (s: MultipartSession, file: StoredFile, n: number) => (n < s.partCount ? s.partSize : file.size - (s.partCount - 1) * s.partSize);

  router.post('/files/presign-upload', async (ctx) => {
    const who = await access(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const fields = describe(who, f, body);
    f.check();
    const file = newRecord(who, fields);
    return { id: file.id, uploadUrl: urls.sign('PUT', `/storage/uploads/${file.id}`), uploadHeaders: {} };
  });

  router.put('/storage/uploads/:fileId', async (ctx) => {
    if (!urls.verify('PUT', `/storage/uploads/${ctx.params.fileId}`, ctx.query)) throw forbidden('Invalid or expired upload signature', 'SIGNATURE_INVALID');
    const file = store.files.get(ctx.params.fileId);
    if (!file || file.status !== 'pending') throw notFound('Upload not found');
    // The ETag's digest is taken as the body arrives, as for the parts of a multipart upload.
    const md5 = createHash('md5');
    const chunks: Buffer[] = [];
    const size = await ctx.streamBody((chunk) => {
      chunks.push(chunk);
      md5.update(chunk);
    });
    const bytes = Buffer.concat(chunks, size);
    if (bytes.length !== file.size) throw badRequest(`Uploaded size ${bytes.length} does not match the declared size ${file.size}`, 'SIZE_MISMATCH');
    store.blobs.set(`upload:${file.id}`, bytes);
    ctx.res.writeHead(200, { ETag: `"${md5.digest('hex')}"`, 'Content-Length': 0 }).end();
    return ANSWERED;
  });

  router.post('/files/:id/complete', async (ctx) => {
    const who = await access(ctx);
    const f = new Fields(await ctx.json());
    const sha256 = f.pattern('sha256', SHA256_PATTERN, 'a lower-case hexadecimal SHA-256 digest');
    f.check();
    const file = fileOf(who, ctx.params.id);
    if (file.uploaderId !== who.user.id) throw notFound('File not found');
    if (file.status !== 'pending') throw badRequest('This file is already complete', 'ALREADY_COMPLETE');
    const bytes = store.blobs.get(`upload:${file.id}`);
    if (!bytes) throw badRequest('Nothing was uploaded for this file yet', 'UPLOAD_MISSING');
    if (sha256 !== file.sha256 || sha256Hex(bytes) !== sha256) throw checksumMismatch();
    store.blobs.delete(`upload:${file.id}`);
    return finish(file, bytes);
  });

  router.post('/files/multipart/init', async (ctx) => {
    const who = await access(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const fields = describe(who, f, body);
    if (fields.size === 0) f.problem('size must not be less than 1');
    const partCount = Math.ceil(fields.size / config.partSize);
    if (partCount > MAX_PARTS) f.problem(`size needs more than ${MAX_PARTS} parts`);
    f.check();
    const file = newRecord(who, fields);
    const session = store.multipart.insert({
      fileId: file.id, organisationId: who.organisation.id, uploaderId: who.user.id, partSize: config.partSize, partCount,
      parts: {}, reported: {}, expiresAt: new Date(Date.now() + 86400_000).toISOString(),
    });
    store.assemblies.set(session.id, { bytes: null, held: new Set(), receiving: new Set(), next: 1, hash: createHash('sha256') });
    return { sessionId: session.id, partCount, partSize: config.partSize };
  });

  router.post('/files/multipart/:sessionId/sign-parts', async (ctx) => {
    const session = sessionOf(await access(ctx), ctx.params.sessionId);
    const f = new Fields(await ctx.json());
    const numbers = f.array('partNumbers', { max: SIGN_BATCH });
    for (const n of numbers) if (!Number.isInteger(n) || (n as number) < 1 || (n as number) > session.partCount) f.problem(`partNumbers must be integers from 1 to ${session.partCount}`);
    f.check();
    return Object.fromEntries(numbers.map((n) => [String(n), urls.sign('PUT', `/storage/multipart/${session.id}/${n}`)]));
  });

  router.put('/storage/multipart/:sessionId/:partNumber', async (ctx) => {
    const { sessionId, partNumber } = ctx.params;
    if (!urls.verify('PUT', `/storage/multipart/${sessionId}/${partNumber}`, ctx.query)) throw forbidden('Invalid or expired upload signature', 'SIGNATURE_INVALID');
    const session = store.multipart.get(sessionId);
    const n = Number(partNumber);
    const file = session && store.files.get(session.fileId);
    if (!session || !file || !Number.isInteger(n) || n < 1 || n > session.partCount) throw notFound('Upload part not found');
    const assembly = store.assemblies.get(sessionId);
    if (!assembly) throw notFound('Upload part not found');
    const expected = partLength(session, file, n);
    const start = (n - 1) * session.partSize;
    // The file's room is reserved when its first part comes; pages are taken as the parts fill them.
    assembly.bytes ??= Buffer.allocUnsafeSlow(file.size);
    // A part's first arrival is written straight into its place in the file; a part sent again
    // (or while it is still arriving) waits aside until it is whole, so a failed resend spoils nothing.
    const direct = !assembly.held.has(n) && !assembly.receiving.has(n);
    const into = direct ? assembly.bytes.subarray(start, start + expected) : Buffer.allocUnsafe(expected);
    // The ETag's digest is taken as the part arrives, and so is — for the part next in order — the
    // whole file's SHA-256, carried on from the parts before it, so the completion has (nearly)
    // nothing left to hash.
    const md5 = createHash('md5');
    const carried = assembly.next === n ? assembly.hash : null;
    const sha = carried?.copy();
    let length = 0;
    if (direct) assembly.receiving.add(n);
    try {
      length = await ctx.streamBody((chunk) => {
        if (length + chunk.length <= expected) chunk.copy(into, length);
        length += chunk.length;
        md5.update(chunk);
        sha?.update(chunk);
      });
    } finally {
      if (direct) assembly.receiving.delete(n);
    }
    if (length !== expected) throw badRequest(`Part ${n} has ${length} bytes; expected ${expected}`, 'SIZE_MISMATCH');
    if (!direct) into.copy(assembly.bytes, start);
    assembly.held.add(n);
    if (n < assembly.next) assembly.hash = null;
    else if (sha && assembly.hash === carried) Object.assign(assembly, { next: n + 1, hash: sha });
    const etag = `"${md5.digest('hex')}"`;
    const latest = store.multipart.get(sessionId);
    if (latest) store.multipart.update(sessionId, { parts: { ...latest.parts, [n]: { etag, size: length } } });
    ctx.res.writeHead(200, { ETag: etag, 'Content-Length': 0 }).end();
    return ANSWERED;
  });

  router.put('/files/multipart/:sessionId/parts', async (ctx) => {
    const session = sessionOf(await access(ctx), ctx.params.sessionId);
    const f = new Fields(await ctx.json());
    const parts = f.array('parts', { max: SIGN_BATCH });
    f.check();
    const reported = { ...session.reported };
    for (const part of parts) {
      const p = part as { partNumber?: unknown; etag?: unknown; size?: unknown };
      const stored = typeof p.partNumber === 'number' ? session.parts[p.partNumber] : undefined;
      if (!stored) throw badRequest(`Part ${String(p.partNumber)} was not uploaded`, 'PART_MISSING');
      const etag = typeof p.etag === 'string' ? `"${p.etag.replace(/"/g, '')}"` : '';
      if (etag !== stored.etag || p.size !== stored.size) throw badRequest(`ETag or size mismatch for part ${p.partNumber}`, 'PART_MISMATCH');
      reported[p.partNumber as number] = stored;
    }
    store.multipart.update(session.id, { reported });
    return undefined;
  });

  router.post('/files/multipart/:sessionId/complete', async (ctx) => {
    const session = sessionOf(await access(ctx), ctx.params.sessionId);
    await ctx.json();
    const file = store.files.get(session.fileId)!;
    const assembly = store.assemblies.get(session.id);
    for (let n = 1; n <= session.partCount; n++) {
      if (!session.reported[n] || !assembly?.held.has(n)) throw badRequest(`Part ${n} of ${session.partCount} is missing`, 'PART_MISSING');
    }
    const { hash, next } = assembly!;
    const bytes = assembly!.bytes!;
    // The parts not yet in the carried digest (all of them once it was dropped) are hashed here.
    const sha = hash ? hash.copy() : createHash('sha256');
    sha.update(bytes.subarray(hash ? (next - 1) * session.partSize : 0));
    if (sha.digest('hex') !== file.sha256) throw checksumMismatch();
    dropSession(session);
    return finish(file, bytes);
  });

  function dropSession(session: MultipartSession) {
    store.assemblies.delete(session.id);
    store.multipart.remove(session.id);
  }

  router.post('/files/multipart/:sessionId/abort', async (ctx) => {
    const session = sessionOf(await access(ctx), ctx.params.sessionId);
    dropSession(session);
    const file = store.files.get(session.fileId);
    if (file?.status === 'pending') store.files.remove(file.id);
    return undefined;
  });

  router.post('/files/upload', async (ctx) => {
    const who = await access(ctx);
    const type = ctx.req.headers['content-type'] ?? '';
    if (!/^multipart\/form-data/i.test(type)) throw new HttpError(415, 'Unsupported media type: send multipart/form-data', 'UNSUPPORTED_MEDIA_TYPE');
    const raw = await ctx.rawBody();
    let form: FormData;
    try {
      form = await new Request('http://upload.invalid/', { method: 'POST', headers: { 'content-type': type }, body: new Uint8Array(raw) }).formData();
    } catch {
      throw badRequest('Malformed multipart form', 'MALFORMED_FORM');
    }
    const upload = form.get('file');
    if (!(upload instanceof File)) throw badRequest('file should not be empty', 'VALIDATION_FAILED');
    const bytes = Buffer.from(await upload.arrayBuffer());
    const text = (name: string) => (typeof form.get(name) === 'string' ? (form.get(name) as string) : undefined);
    let metadata: unknown;
    try {
      metadata = text('metadata') ? JSON.parse(text('metadata')!) : undefined;
    } catch {
      throw badRequest('metadata must be a JSON object', 'VALIDATION_FAILED');
    }
    const body = {
      fileName: upload.name || 'upload', mimeType: upload.type || undefined, size: bytes.length, sha256: sha256Hex(bytes), metadata,
      resourceType: text('resourceType'), resourceId: text('resourceId'), workspaceId: text('workspaceId'), folderId: text('folderId'), driveId: text('driveId'),
    };
    const f = new Fields(body);
    const fields = describe(who, f, body);
    f.check();
    ctx.res.statusCode = 201;
    return finish(newRecord(who, fields), bytes);
  });

  router.get('/files', async (ctx) => {
    const who = await access(ctx);
    const resourceType = ctx.query.get('resourceType');
    const resourceId = ctx.query.get('resourceId');
    // An optional page: at most `take` files after the one `cursor` names; X-Next-Cursor tells where the next begins.
    const takeText = ctx.query.get('take');
    const take = takeText === null ? null : Number(takeText);
    if (take !== null && (!Number.isInteger(take) || take < 1 || take > MAX_PAGE)) throw badRequest(`take must be a whole number from 1 to ${MAX_PAGE}`);
    const cursor = ctx.query.get('cursor');
    // One reader for the whole listing: each channel, project, bug and meeting is asked about once.
    const reader = new FileReader(app, who.user.id);
    const shown = (f: StoredFile) =>
      f.organisationId === who.organisation.id && f.status !== 'pending' &&
      (!resourceType || f.resourceType === resourceType) && (!resourceId || f.resourceId === resourceId) && reader.canRead(f);
    let started = !cursor;
    let more = false;
    let count = 0;
    const page = store.files.list((f) => {
      if (!started) {
        started = f.id === cursor;
        return false;
      }
      if (take === null) return shown(f);
      if (more) return false;
      if (!shown(f)) return false;
      if (count < take) return ++count > 0;
      more = true;
      return false;
    });
    if (more) ctx.res.setHeader('X-Next-Cursor', page[page.length - 1]!.id);
    return page;
  });

  const mayDownload = (file: StoredFile, userId: string) => new FileReader(app, userId).canDownload(file);

  router.get('/files/:id', async (ctx) => {
    const who = await access(ctx);
    const file = fileOf(who, ctx.params.id);
    const { trashedWith: _t, ...record } = file;
    return { ...record, version: file.version ?? 1, downloadUrl: file.status === 'processed' && mayDownload(file, who.user.id) ? urls.sign('GET', `/storage/files/${file.id}`) : null };
  });

  router.delete('/files/:id', async (ctx) => {
    const who = await access(ctx);
    const file = fileOf(who, ctx.params.id);
    if (isPlacedInDrive(file) ? rankOn(app, { type: 'file', record: file }, who.user.id) < RANK.manageContent : file.uploaderId !== who.user.id && !holds(who.role, 'collaboration.file.delete')) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    store.files.remove(file.id);
    store.blobs.delete(file.id);
    app.hub.sync(file.organisationId, 'file.deleted', file.id);
    return undefined;
  });

  const attachment = (file: StoredFile) => ({
    'Content-Type': file.mimeType,
    'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent(file.originalName)}`,
  });

  function storedBytes(file: StoredFile): Buffer {
    const bytes = file.status === 'processed' ? store.blobs.get(file.id) : undefined;
    if (!bytes) throw notFound('File content not available');
    return bytes;
  }

  router.get('/files/:id/download', async (ctx) => {
    const who = await access(ctx);
    const file = fileOf(who, ctx.params.id);
    if (!mayDownload(file, who.user.id)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    return sendBytes(ctx.res, storedBytes(file), attachment(file));
  });

  router.get('/storage/files/:id', async (ctx) => {
    if (!ID_PATTERN.test(ctx.params.id) || !urls.verify('GET', `/storage/files/${ctx.params.id}`, ctx.query)) throw forbidden('Invalid or expired download signature', 'SIGNATURE_INVALID');
    const file = store.files.get(ctx.params.id);
    if (!file) throw notFound('File not found');
    return sendRange(ctx.res, storedBytes(file), ctx.req.headers.range, attachment(file));
  });

  router.get('/files/:id/preview', async (ctx) => {
    const file = fileOf(await access(ctx), ctx.params.id);
    const kind = ctx.query.get('type') ?? 'preview';
    if (kind !== 'thumbnail' && kind !== 'preview') throw badRequest('type must be one of the following values: thumbnail, preview');
    const bytes = storedBytes(file);
    if (/^image\/(png|jpeg|gif|webp)$/i.test(file.mimeType)) return sendBytes(ctx.res, bytes, { 'Content-Type': file.mimeType });
    if (kind === 'preview' && file.mimeType === 'application/pdf') return sendBytes(ctx.res, bytes, { 'Content-Type': 'application/pdf' });
    if (kind === 'preview' && isTextual(file.mimeType)) return sendBytes(ctx.res, bytes.subarray(0, PREVIEW_BYTES), { 'Content-Type': 'text/plain; charset=utf-8' });
    throw notFound('No preview available for this file', 'PREVIEW_UNAVAILABLE');
  });
}
