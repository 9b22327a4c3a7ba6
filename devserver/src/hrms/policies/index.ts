import { randomUUID } from 'node:crypto';
import type { App } from '../../core/app.ts';
import { badRequest, conflict, forbidden, notFound } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { notify } from '../../notifications/notifications.ts';
import { holdsRight, ownEmployee, requireManage, requireReach } from '../access.ts';
import { nowIso, todayInZone, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { optionalDate, optionalText, requiredText } from '../lifecycle/checks.ts';
import { POLICY_FAMILIES } from './families.ts';
import { renderPolicyPdf, renderSignedPolicyPdf, type PolicyPrint } from './documents.ts';

const POLICIES = POLICY_FAMILIES.policies;
const ASSIGNMENTS = POLICY_FAMILIES.assignments;
const AUDIENCES = ['all', 'department', 'assigned'] as const;
/**
 * The moves of a policy: each status to the next, and a draft straight to published (HR publishing
 * as they create it).
 */
const MOVES: Record<string, readonly string[]> = { draft: ['review', 'published'], review: ['published'], published: ['archived'] };
const SIGNED = new Set(['signed', 'completed']);
const WITHDRAWN = new Set(['revoked', 'withdrawn']);
/** A policy body is rich text of at most this many characters. */
const MAX_BODY = 500_000;
const MAX_ASSIGNEES = 5000;
const METHODS = ['draw', 'type', 'upload'] as const;
const SIGNATURE_TYPES = new Set(['image/png', 'image/jpeg']);
const MAX_SIGNATURE_BYTES = 1_048_576;

export interface PolicyVersion {
  id: string;
  version: number;
  body: string;
  effectiveDate: string;
  createdAt: string;
  published: boolean;
  acknowledgementText: string | null;
}

const versionsOf = (p: HrmsRecord): PolicyVersion[] => (Array.isArray(p.versions) ? (p.versions as PolicyVersion[]) : []);

function bodyText(body: Record<string, unknown>, required: boolean): string {
  const v = body.body;
  if (v === undefined || v === null || v === '') {
    if (required) throw badRequest('body is required', 'VALIDATION_FAILED');
    return '';
  }
  if (typeof v !== 'string') throw badRequest('body must be text', 'VALIDATION_FAILED');
  if (v.length > MAX_BODY) throw badRequest(`body is too long (at most ${MAX_BODY} characters)`, 'VALIDATION_FAILED');
  if (required && !v.trim()) throw badRequest('body is required', 'VALIDATION_FAILED');
  return v;
}

const objectBody = (body: unknown): Record<string, unknown> => {
  if (!body || typeof body !== 'object' || Array.isArray(body)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
  return body as Record<string, unknown>;
};

/**
 * Company policies: versions, the review and publishing workflow, assignments to the audience on
 * publishing, reminders, the signed document and the move to `overdue` once a deadline passes.
 */
export function registerPolicyRoutes(router: Router, app: App): void {
  const { store } = app;
  const isManager = (access: OrgAccess) => holdsRight(access, POLICIES.manage);
  const inOrg = (org: string, family: string, keep: (r: HrmsRecord) => boolean = () => true) =>
    store.hrmsRecords.list((r) => r.organisationId === org && r.family === family && keep(r));
  const employeeIn = (org: string, id: unknown) => {
    const e = typeof id === 'string' ? store.hrmsRecords.get(id) : undefined;
    return e && e.family === 'employees' && e.organisationId === org ? e : undefined;
  };

  /** Open assignments whose deadline has passed (in the organisation's day) become overdue. */
  const sweepOverdue = (org: string) => {
    const today = todayInZone();
    for (const a of inOrg(org, ASSIGNMENTS.name, (r) => (r.status === 'pending' || r.status === 'awaiting_signature') && typeof r.dueDate === 'string' && r.dueDate < today)) {
      store.hrmsRecords.update(a.id, { status: 'overdue', updatedAt: nowIso() });
    }
  };

  const readPolicy = (access: OrgAccess, id: string): HrmsRecord => {
    requireReach(access, POLICIES);
    const p = store.hrmsRecords.get(id);
    // Members who only read policies do not learn of drafts or reviews.
    if (!p || p.family !== POLICIES.name || p.organisationId !== access.organisation.id || (!isManager(access) && p.status !== 'published')) throw notFound('Policy not found', 'POLICY_NOT_FOUND');
    return p;
  };

  const shownPolicy = (p: HrmsRecord) => ({
    id: p.id, title: p.title, category: p.category ?? null, status: p.status, audience: p.audience, departmentId: p.departmentId ?? null,
    signatureDueDate: p.signatureDueDate ?? null, versions: versionsOf(p), createdAt: p.createdAt,
  });

  const shownAssignment = (a: HrmsRecord) => {
    const p = store.hrmsRecords.get(String(a.policyId));
    const e = store.hrmsRecords.get(String(a.employeeId));
    const d = e ? store.hrmsRecords.get(String(e.departmentId ?? '')) : undefined;
    const signatures = Array.isArray(a.signatures) ? (a.signatures as Array<Record<string, unknown>>) : [];
    return {
      id: a.id, status: a.status,
      policy: p ? { id: p.id, title: p.title, category: p.category ?? null, status: p.status, versions: versionsOf(p) } : null,
      policyVersionId: a.policyVersionId,
      employee: e ? { id: e.id, firstName: e.firstName, lastName: e.lastName, employeeNumber: e.employeeNumber ?? null, workEmail: e.workEmail ?? null, department: d ? { name: d.name } : null } : null,
      assignedAt: a.assignedAt, dueDate: a.dueDate ?? null, originalDueDate: a.originalDueDate ?? null,
      firstViewedAt: a.firstViewedAt ?? null, acknowledgedAt: a.acknowledgedAt ?? null, signedAt: a.signedAt ?? null,
      signatures: signatures.map((s) => ({ id: s.id, policyVersionId: s.policyVersionId, signedAt: s.signedAt, signerName: s.signerName, signatureMethod: s.signatureMethod })),
      lastReminderAt: a.lastReminderAt ?? null, reminderCount: typeof a.reminderCount === 'number' ? a.reminderCount : 0,
    };
  };

  const tellEmployee = (access: OrgAccess, employee: HrmsRecord, assignment: HrmsRecord, title: string, text: string) => {
    if (typeof employee.userId !== 'string') return;
    notify(app, {
      userId: employee.userId, organisationId: access.organisation.id, title, body: text, link: null,
      resourceType: 'policy-assignment', resourceId: assignment.id, actorId: access.user.id,
    });
  };

  /** Assigns the policy's current version to employees who hold no live assignment of it; answers the new ones. */
  const assign = (access: OrgAccess, p: HrmsRecord, employees: HrmsRecord[], dueDate: string | null): HrmsRecord[] => {
    const version = versionsOf(p)[0];
    if (!version) throw conflict('The policy has no version to assign', 'NO_VERSION');
    const org = access.organisation.id;
    const holding = new Set(inOrg(org, ASSIGNMENTS.name, (a) => a.policyId === p.id && a.policyVersionId === version.id && !WITHDRAWN.has(String(a.status))).map((a) => a.employeeId));
    const at = nowIso();
    const made: HrmsRecord[] = [];
    for (const e of employees) {
      if (holding.has(e.id)) continue;
      holding.add(e.id);
      const a = store.hrmsRecords.insert({
        organisationId: org, family: ASSIGNMENTS.name, employeeId: e.id, policyId: p.id, policyVersionId: version.id, status: 'pending',
        assignedAt: at, dueDate, originalDueDate: dueDate, firstViewedAt: null, acknowledgedAt: null, signedAt: null, signatures: [],
        lastReminderAt: null, reminderCount: 0, createdAt: at, updatedAt: at,
      });
      tellEmployee(access, e, a, 'New policy to sign', `Please read, acknowledge and sign "${String(p.title)}".`);
      made.push(a);
    }
    if (made.length) announce(app, org, ASSIGNMENTS.name);
    return made;
  };

  const audienceOf = (org: string, p: HrmsRecord): HrmsRecord[] => {
    if (p.audience === 'all') return inOrg(org, 'employees', (e) => e.status === 'active');
    if (p.audience === 'department') return inOrg(org, 'employees', (e) => e.status === 'active' && e.departmentId === p.departmentId);
    return [];
  };

  // Assignments first: their literal path outranks a policy id.
  router.get(ASSIGNMENTS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, ASSIGNMENTS);
    const org = access.organisation.id;
    sweepOverdue(org);
    const me = ownEmployee(app, access);
    const policyId = ctx.query.get('policyId');
    const status = ctx.query.get('status');
    return inOrg(org, ASSIGNMENTS.name, (a) => (reach === 'all' || (me !== undefined && a.employeeId === me.id)) && (!policyId || a.policyId === policyId) && (!status || a.status === status))
      .sort((a, b) => String(b.assignedAt).localeCompare(String(a.assignedAt)))
      .map(shownAssignment);
  });

  const readAssignment = (access: OrgAccess, id: string): HrmsRecord => {
    const reach = requireReach(access, ASSIGNMENTS);
    const a = store.hrmsRecords.get(id);
    const me = ownEmployee(app, access);
    if (!a || a.family !== ASSIGNMENTS.name || a.organisationId !== access.organisation.id || (reach === 'own' && (!me || a.employeeId !== me.id))) {
      throw notFound('Assignment not found', 'ASSIGNMENT_NOT_FOUND');
    }
    return a;
  };

  router.post(`${ASSIGNMENTS.path}/:id/remind`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, ASSIGNMENTS);
    const a = readAssignment(access, ctx.params.id);
    if (SIGNED.has(String(a.status)) || WITHDRAWN.has(String(a.status))) throw conflict('Only an unsigned assignment can be reminded', 'INVALID_TRANSITION');
    const at = nowIso();
    const updated = store.hrmsRecords.update(a.id, { lastReminderAt: at, reminderCount: (typeof a.reminderCount === 'number' ? a.reminderCount : 0) + 1, updatedAt: at })!;
    const e = employeeIn(access.organisation.id, a.employeeId);
    const p = store.hrmsRecords.get(String(a.policyId));
    if (e) tellEmployee(access, e, updated, 'Policy signature reminder', `Please sign "${String(p?.title ?? 'the policy')}"${a.dueDate ? ` by ${String(a.dueDate)}` : ''}.`);
    announce(app, access.organisation.id, ASSIGNMENTS.name, a.id);
    return shownAssignment(updated);
  });

  router.get(`${ASSIGNMENTS.path}/:id/signed-document`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const a = readAssignment(access, ctx.params.id);
    if (!SIGNED.has(String(a.status)) || typeof a.signedDocument !== 'string') throw notFound('This assignment has no signed document', 'NO_SIGNED_DOCUMENT');
    const signature = (a.signatures as Array<Record<string, unknown>>).find((s) => s.policyVersionId === a.policyVersionId) ?? (a.signatures as Array<Record<string, unknown>>)[0];
    return { document: a.signedDocument, signerName: signature?.signerName ?? null };
  });

  /** The assigned version of an assignment, when its policy still holds it. */
  const assignedVersion = (a: HrmsRecord): { p: HrmsRecord; v: PolicyVersion } | undefined => {
    const p = store.hrmsRecords.get(String(a.policyId));
    const v = p ? versionsOf(p).find((x) => x.id === a.policyVersionId) : undefined;
    return p && v ? { p, v } : undefined;
  };

  /**
   * The caller's own assignment of a published version that may still be acted on. HR reads every
   * assignment but views, acknowledges and signs only their own.
   */
  const ownActionable = (access: OrgAccess, id: string): { a: HrmsRecord; p: HrmsRecord; v: PolicyVersion } => {
    const a = readAssignment(access, id);
    const me = ownEmployee(app, access);
    if (!me || a.employeeId !== me.id) throw forbidden('Only the assigned employee may act on this policy', 'NOT_OWN_ASSIGNMENT');
    const found = assignedVersion(a);
    if (!found || !found.v.published) throw conflict('The assigned version is not published', 'NOT_PUBLISHED');
    if (SIGNED.has(String(a.status))) throw conflict('This policy is already signed', 'ALREADY_SIGNED');
    if (WITHDRAWN.has(String(a.status)) || found.p.status === 'archived') throw conflict('This policy is no longer assigned to you', 'WITHDRAWN');
    return { a, ...found };
  };

  const printOf = (p: HrmsRecord, v: PolicyVersion): PolicyPrint => ({
    title: String(p.title), category: typeof p.category === 'string' ? p.category : null, version: v.version, effectiveDate: v.effectiveDate, body: v.body,
    acknowledgementText: v.acknowledgementText?.trim() || `I have read, understood and agree to comply with ${String(p.title)} (v${v.version}).`,
  });

  router.get(`${ASSIGNMENTS.path}/:id/document`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const a = readAssignment(access, ctx.params.id);
    const found = assignedVersion(a);
    if (!found || (!found.v.published && !isManager(access))) throw notFound('The assigned version is not available', 'NO_DOCUMENT');
    return { document: Buffer.from(await renderPolicyPdf(printOf(found.p, found.v))).toString('base64') };
  });

  router.post(`${ASSIGNMENTS.path}/:id/view`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const { a } = ownActionable(access, ctx.params.id);
    if (a.firstViewedAt) return shownAssignment(a);
    const at = nowIso();
    const updated = store.hrmsRecords.update(a.id, { firstViewedAt: at, updatedAt: at })!;
    announce(app, access.organisation.id, ASSIGNMENTS.name, a.id);
    return shownAssignment(updated);
  });

  router.post(`${ASSIGNMENTS.path}/:id/acknowledge`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const { a } = ownActionable(access, ctx.params.id);
    const body = objectBody(await ctx.json());
    if (body.method !== 'read') throw badRequest('method must be read', 'VALIDATION_FAILED');
    if (a.acknowledgedAt) return shownAssignment(a);
    const at = nowIso();
    const updated = store.hrmsRecords.update(a.id, {
      acknowledgedAt: at, firstViewedAt: a.firstViewedAt ?? at, status: a.status === 'pending' ? 'awaiting_signature' : a.status, updatedAt: at,
    })!;
    announce(app, access.organisation.id, ASSIGNMENTS.name, a.id);
    return shownAssignment(updated);
  });

  router.post(`${ASSIGNMENTS.path}/:id/sign`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const { a, p, v } = ownActionable(access, ctx.params.id);
    const body = objectBody(await ctx.json());
    if (body.policyVersionId !== a.policyVersionId) throw conflict('The policy changed: sign the version assigned to you', 'VERSION_MISMATCH');
    if (body.acknowledged !== true) throw badRequest('acknowledged must be true', 'VALIDATION_FAILED');
    if (!a.acknowledgedAt) throw conflict('Acknowledge the policy before signing it', 'NOT_ACKNOWLEDGED');
    if (typeof a.dueDate !== 'string') throw conflict('HR must set a signature deadline before this policy can be signed', 'NO_DUE_DATE');
    const signerName = requiredText(body, 'signerName', 200);
    const method = body.signatureMethod;
    if (!METHODS.includes(method as (typeof METHODS)[number])) throw badRequest('signatureMethod must be draw, type or upload', 'VALIDATION_FAILED');
    let image: { bytes: Uint8Array; type: string } | null = null;
    let signatureFileId: string | null = null;
    if (method !== 'type') {
      const fileId = body.signatureFileId;
      const file = typeof fileId === 'string' ? store.files.get(fileId) : undefined;
      // Only the caller's own image, filed under this assignment, counts.
      if (!file || file.organisationId !== access.organisation.id || file.uploaderId !== access.user.id || file.resourceType !== 'policy_signature' || file.resourceId !== a.id) {
        throw badRequest('signatureFileId must name your signature image for this policy', 'VALIDATION_FAILED');
      }
      const scan = (file.metadata as { scan?: { status?: unknown } } | null)?.scan?.status;
      if (file.status !== 'processed' || scan !== 'clean') throw conflict('The signature image has not passed the malware scan', 'SIGNATURE_NOT_CLEAN');
      const bytes = store.blobs.get(file.id);
      if (!bytes || !SIGNATURE_TYPES.has(String(file.mimeType)) || bytes.length > MAX_SIGNATURE_BYTES) throw badRequest('The signature must be a PNG or JPEG image of at most 1 MB', 'VALIDATION_FAILED');
      image = { bytes: new Uint8Array(bytes), type: String(file.mimeType) };
      signatureFileId = file.id;
    }
    const me = ownEmployee(app, access)!;
    const at = nowIso();
    const transactionId = randomUUID();
    let document: Uint8Array;
    try {
      document = await renderSignedPolicyPdf(printOf(p, v), {
        signerName, signatureMethod: method as (typeof METHODS)[number], signedAt: at, transactionId,
        employeeNumber: typeof me.employeeNumber === 'string' ? me.employeeNumber : null, acknowledgedAt: String(a.acknowledgedAt), image,
      });
    } catch {
      throw badRequest('The signature image could not be read. Choose a PNG or JPEG signature.', 'VALIDATION_FAILED');
    }
    const signatures = Array.isArray(a.signatures) ? (a.signatures as Array<Record<string, unknown>>) : [];
    const updated = store.hrmsRecords.update(a.id, {
      status: 'signed', signedAt: at, signedDocument: Buffer.from(document).toString('base64'),
      signatures: [{ id: transactionId, policyVersionId: a.policyVersionId, signedAt: at, signerName, signatureMethod: method, signatureFileId }, ...signatures],
      updatedAt: at,
    })!;
    announce(app, access.organisation.id, ASSIGNMENTS.name, a.id);
    return shownAssignment(updated);
  });

  router.get(POLICIES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, POLICIES);
    const manager = isManager(access);
    const status = ctx.query.get('status');
    const category = ctx.query.get('category');
    return inOrg(access.organisation.id, POLICIES.name, (p) => (manager || p.status === 'published') && (!status || p.status === status) && (!category || p.category === category))
      .sort((a, b) => String(b.createdAt).localeCompare(String(a.createdAt)))
      .map(shownPolicy);
  });

  router.get(`${POLICIES.path}/:id`, async (ctx) => shownPolicy(readPolicy(await hrmsAccess(app, ctx), ctx.params.id)));

  router.post(POLICIES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, POLICIES);
    const body = objectBody(await ctx.json());
    const org = access.organisation.id;
    const title = requiredText(body, 'title', 200);
    const category = optionalText(body, 'category', 100);
    const audience = body.audience === undefined ? 'all' : body.audience;
    if (!AUDIENCES.includes(audience as (typeof AUDIENCES)[number])) throw badRequest('audience must be all, department or assigned', 'VALIDATION_FAILED');
    let departmentId: string | null = null;
    if (audience === 'department') {
      const d = typeof body.departmentId === 'string' ? store.hrmsRecords.get(body.departmentId) : undefined;
      if (!d || d.family !== 'departments' || d.organisationId !== org) throw badRequest('departmentId must be a department of this organisation', 'VALIDATION_FAILED');
      departmentId = d.id;
    }
    const text = bodyText(body, false);
    const acknowledgementText = optionalText(body, 'acknowledgementText', 2000);
    const effectiveDate = optionalDate(body, 'effectiveDate') ?? todayInZone();
    const signatureDueDate = optionalDate(body, 'signatureDueDate');
    const at = nowIso();
    const version: PolicyVersion = { id: randomUUID(), version: 1, body: text, effectiveDate, createdAt: at, published: false, acknowledgementText };
    const p = store.hrmsRecords.insert({
      organisationId: org, family: POLICIES.name, employeeId: null, title, category, status: 'draft', audience, departmentId, signatureDueDate,
      versions: [version], createdAt: at, updatedAt: at,
    });
    announce(app, org, POLICIES.name, p.id);
    ctx.res.statusCode = 201;
    return shownPolicy(p);
  });

  router.post(`${POLICIES.path}/:id/versions`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, POLICIES);
    const p = readPolicy(access, ctx.params.id);
    if (p.status === 'archived') throw conflict('An archived policy takes no new version', 'INVALID_TRANSITION');
    const body = objectBody(await ctx.json());
    const text = bodyText(body, true);
    const effectiveDate = optionalDate(body, 'effectiveDate') ?? todayInZone();
    const versions = versionsOf(p);
    const at = nowIso();
    const next: PolicyVersion = {
      id: randomUUID(), version: (versions[0]?.version ?? 0) + 1, body: text, effectiveDate, createdAt: at, published: false,
      acknowledgementText: versions[0]?.acknowledgementText ?? null,
    };
    const updated = store.hrmsRecords.update(p.id, { versions: [next, ...versions], status: 'review', updatedAt: at })!;
    announce(app, access.organisation.id, POLICIES.name, p.id);
    return shownPolicy(updated);
  });

  router.patch(`${POLICIES.path}/:id/status`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, POLICIES);
    const p = readPolicy(access, ctx.params.id);
    const body = objectBody(await ctx.json());
    const status = body.status;
    if (typeof status !== 'string' || !(MOVES[String(p.status)] ?? []).includes(status)) {
      throw conflict(`Cannot move a ${String(p.status)} policy to ${typeof status === 'string' ? status : 'that status'}`, 'INVALID_TRANSITION');
    }
    const dueDate = optionalDate(body, 'signatureDueDate') ?? (typeof p.signatureDueDate === 'string' ? p.signatureDueDate : null);
    const at = nowIso();
    const org = access.organisation.id;
    if (status === 'published') {
      if (!dueDate) throw badRequest('signatureDueDate is required to publish', 'VALIDATION_FAILED');
      const [current, ...older] = versionsOf(p);
      if (!current) throw conflict('The policy has no version to publish', 'NO_VERSION');
      const updated = store.hrmsRecords.update(p.id, { status, signatureDueDate: dueDate, versions: [{ ...current, published: true }, ...older], updatedAt: at })!;
      assign(access, updated, audienceOf(org, updated), dueDate);
      announce(app, org, POLICIES.name, p.id);
      return shownPolicy(updated);
    }
    const updated = store.hrmsRecords.update(p.id, { status, ...(dueDate ? { signatureDueDate: dueDate } : {}), updatedAt: at })!;
    announce(app, org, POLICIES.name, p.id);
    return shownPolicy(updated);
  });

  router.post(`${POLICIES.path}/:id/assignments`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, POLICIES);
    const p = readPolicy(access, ctx.params.id);
    if (p.status === 'archived') throw conflict('An archived policy cannot be assigned', 'INVALID_TRANSITION');
    const body = objectBody(await ctx.json());
    const ids = body.employeeIds;
    if (!Array.isArray(ids) || ids.length === 0 || ids.length > MAX_ASSIGNEES || !ids.every((x) => typeof x === 'string')) {
      throw badRequest(`employeeIds must list 1 to ${MAX_ASSIGNEES} employee ids`, 'VALIDATION_FAILED');
    }
    const org = access.organisation.id;
    const employees = (ids as string[]).map((id) => {
      const e = employeeIn(org, id);
      if (!e) throw badRequest(`Employee ${id} is not in this organisation`, 'VALIDATION_FAILED');
      return e;
    });
    const dueDate = optionalDate(body, 'dueDate') ?? (typeof p.signatureDueDate === 'string' ? p.signatureDueDate : null);
    const made = assign(access, p, employees, dueDate);
    ctx.res.statusCode = 201;
    return { assigned: made.length, assignments: made.map(shownAssignment) };
  });

  router.delete(`${POLICIES.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, POLICIES);
    const p = readPolicy(access, ctx.params.id);
    for (const a of inOrg(access.organisation.id, ASSIGNMENTS.name, (r) => r.policyId === p.id)) store.hrmsRecords.remove(a.id);
    store.hrmsRecords.remove(p.id);
    announce(app, access.organisation.id, POLICIES.name, p.id);
    announce(app, access.organisation.id, ASSIGNMENTS.name);
    return undefined;
  });
}

