/**
 * Employee documents: the organisation's document vault. Document viewers read every document,
 * uploaders file, edit and version documents for anyone, deleters delete any; a member with HR
 * access reads, files, edits and versions the documents of their own employee record that are
 * visible to them, and deletes the ones they uploaded. A document names a file the filer may
 * read; from then on whoever reads the document reads that file.
 */
import type { App } from '../../core/app.ts';
import { badRequest, forbidden, notFound, type Ctx } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { FileReader } from '../../files/access.ts';
import { holdsRight, isOwnRecord, ownEmployee, requireReach } from '../access.ts';
import { nowIso, publicRecord, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { documentFamily, mayReadDocument, seenByEmployee } from './document_access.ts';
import { employeeOrNotFound } from './employees.ts';

/** The vault's categories and those other screens write. */
export const DOCUMENT_CATEGORIES = ['identity', 'contract', 'certificate', 'payslip', 'other', 'address', 'education', 'employment', 'medical', 'id'];
const VISIBILITIES = ['employee', 'hr_only'];
const STATUSES = ['active', 'superseded', 'archived', 'revoked', 'expired'];
const MAX_NAME = 255;
const DATE = /^\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:\d{2})?)?$/;

const refused = () => forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
const mayUpload = (access: OrgAccess) => holdsRight(access, documentFamily().manage);
const mayDeleteAny = (access: OrgAccess) => holdsRight(access, documentFamily().remove!);

/** The document if the caller may read it, else 404 (nor does the answer tell another's exists). */
function readableDocument(app: App, access: OrgAccess, id: string): HrmsRecord {
  requireReach(access, documentFamily());
  const record = app.store.hrmsRecords.get(id);
  if (!record || !mayReadDocument(app, access, record)) throw notFound('Document not found');
  return record;
}

function expiryOf(value: unknown): string | null {
  if (value === undefined || value === null || value === '') return null;
  if (typeof value !== 'string' || !DATE.test(value) || Number.isNaN(Date.parse(value))) throw badRequest('expiresAt must be a date', 'VALIDATION_FAILED');
  return value;
}

function oneOf(key: string, value: unknown, allowed: string[]): string {
  if (typeof value !== 'string' || !allowed.includes(value)) throw badRequest(`${key} must be one of ${allowed.join(', ')}`, 'VALIDATION_FAILED');
  return value;
}

function nameOf(value: unknown): string | null {
  if (value === undefined || value === null) return null;
  if (typeof value !== 'string') throw badRequest('name must be a text', 'VALIDATION_FAILED');
  return value.trim().slice(0, MAX_NAME) || null;
}

const objectBody = (body: unknown): Record<string, unknown> => {
  if (!body || typeof body !== 'object' || Array.isArray(body)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
  return body as Record<string, unknown>;
};

export function registerDocumentRoutes(router: Router, app: App): void {
  const { store } = app;
  const family = documentFamily();

  router.get(family.path, async (ctx: Ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, family);
    const wanted = Object.fromEntries(family.filters.map((field) => [field, ctx.query.get(field)]));
    return store.hrmsRecords
      .list((r) => r.family === family.name && r.organisationId === access.organisation.id)
      .filter((r) => reach === 'all' || (isOwnRecord(app, access, r) && seenByEmployee(r)))
      .filter((r) => family.filters.every((field) => !wanted[field] || String(r[field] ?? '') === wanted[field]))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map(publicRecord);
  });

  router.get(`${family.path}/:id`, async (ctx) => publicRecord(readableDocument(app, await hrmsAccess(app, ctx), ctx.params.id)));

  router.post(family.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, family);
    const uploader = mayUpload(access);
    const body = objectBody(await ctx.json());
    const me = ownEmployee(app, access);
    const given = typeof body.employeeId === 'string' && body.employeeId ? body.employeeId : null;
    let employeeId: string;
    if (uploader) {
      if (!given && !me) throw badRequest('employeeId is required', 'VALIDATION_FAILED');
      employeeId = given ? employeeOrNotFound(app, access, given).id : me!.id;
    } else {
      if (!me) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
      // Filing for someone else needs the upload right.
      if (given && given !== me.id) throw refused();
      employeeId = me.id;
    }
    if (typeof body.fileId !== 'string' || !body.fileId) throw badRequest('fileId is required', 'VALIDATION_FAILED');
    const file = store.files.get(body.fileId);
    // Only a file the filer may read: a document hands its file to everyone who reads the document.
    if (!file || file.organisationId !== access.organisation.id || !new FileReader(app, access.user.id).canRead(file)) {
      throw badRequest('fileId must name an uploaded file', 'VALIDATION_FAILED');
    }
    const category = body.category === undefined || body.category === null ? 'other' : oneOf('category', body.category, DOCUMENT_CATEGORIES);
    const visibility = body.visibility === undefined || body.visibility === null ? 'employee' : oneOf('visibility', body.visibility, VISIBILITIES);
    if (visibility !== 'employee' && !uploader) throw refused();
    let version = 1;
    let supersedes: HrmsRecord | null = null;
    if (body.supersedesId !== undefined && body.supersedesId !== null) {
      supersedes = typeof body.supersedesId === 'string' ? readableDocument(app, access, body.supersedesId) : null;
      if (!supersedes || supersedes.employeeId !== employeeId) throw badRequest('supersedesId must name a document of the same employee', 'VALIDATION_FAILED');
      if (supersedes.status === 'superseded') throw badRequest('That document already has a newer version', 'VALIDATION_FAILED');
      version = Number(supersedes.version ?? 1) + 1;
    }
    const at = nowIso();
    const record = store.hrmsRecords.insert({
      organisationId: access.organisation.id, family: family.name, employeeId, fileId: file.id,
      name: nameOf(body.name) ?? file.originalName, category, visibility, expiresAt: expiryOf(body.expiresAt),
      status: 'active', version, supersedesId: supersedes?.id ?? null, uploadedBy: access.user.id, createdAt: at, updatedAt: at,
    });
    if (supersedes) store.hrmsRecords.update(supersedes.id, { status: 'superseded', updatedAt: at });
    announce(app, access.organisation.id, family.name, record.id);
    ctx.res.statusCode = 201;
    return publicRecord(record);
  });

  router.patch(`${family.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const record = readableDocument(app, access, ctx.params.id);
    const uploader = mayUpload(access);
    if (!uploader && !isOwnRecord(app, access, record)) throw refused();
    const body = objectBody(await ctx.json());
    const changes: Record<string, unknown> = {};
    if ('name' in body) changes.name = nameOf(body.name);
    if ('category' in body) changes.category = oneOf('category', body.category, DOCUMENT_CATEGORIES);
    if ('expiresAt' in body) changes.expiresAt = expiryOf(body.expiresAt);
    for (const [key, allowed] of [['visibility', VISIBILITIES], ['status', STATUSES]] as const) {
      if (!(key in body)) continue;
      if (!uploader) throw refused();
      changes[key] = oneOf(key, body[key], [...allowed]);
    }
    const updated = store.hrmsRecords.update(record.id, { ...changes, updatedAt: nowIso() })!;
    announce(app, access.organisation.id, family.name, record.id);
    return publicRecord(updated);
  });

  router.delete(`${family.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const record = readableDocument(app, access, ctx.params.id);
    if (!mayDeleteAny(access) && record.uploadedBy !== access.user.id) throw forbidden('Only documents you uploaded can be deleted', 'NOT_UPLOADER');
    store.hrmsRecords.remove(record.id);
    announce(app, access.organisation.id, family.name, record.id);
    return undefined;
  });
}
