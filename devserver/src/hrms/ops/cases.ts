import type { App } from '../../core/app.ts';
import { badRequest, conflict, forbidden, notFound } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight, ownEmployee, requireReach } from '../access.ts';
import { nowIso, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { OPS_FAMILIES } from './families.ts';

const CASES = OPS_FAMILIES.cases;
export const CASE_TYPES = ['grievance', 'policy_violation', 'general'] as const;
export const CASE_PRIORITIES = ['low', 'medium', 'high', 'urgent'] as const;
/** The statuses HR moves a case between before it is resolved. */
export const WORKING_STATUSES = ['open', 'under_investigation', 'action_required'] as const;
export const OUTCOMES = ['upheld', 'dismissed', 'settled', 'warning_issued'] as const;
export const SEVERITIES = ['verbal', 'written', 'final'] as const;

const oneOf = <T extends string>(list: readonly T[], v: unknown): v is T => typeof v === 'string' && (list as readonly string[]).includes(v);
const text = (v: unknown, name: string, max: number, required = true): string => {
  const s = typeof v === 'string' ? v.trim() : '';
  if (required && !s) throw badRequest(`${name} is required`, 'VALIDATION_FAILED');
  if (s.length > max) throw badRequest(`${name} is too long (at most ${max} characters)`, 'VALIDATION_FAILED');
  return s;
};

/** Whether the caller works cases (reads all of them, sees HR-only comments). */
export const isCaseWorker = (access: OrgAccess): boolean => CASES.view.some((r) => holdsRight(access, r));

/**
 * Employee relations cases. An anonymous case never names its reporter to anyone but the reporter:
 * not the reporter field, not the concerned employee when that is the reporter, not the author of
 * the reporter's comments. HR-only comments reach case workers only.
 */
export function registerCaseRoutes(router: Router, app: App): void {
  const { store } = app;
  const employee = (org: string, id: unknown) => {
    const e = typeof id === 'string' ? store.hrmsRecords.get(id) : undefined;
    return e && e.family === 'employees' && e.organisationId === org ? e : undefined;
  };
  const person = (e: HrmsRecord | undefined) => (e ? { id: e.id, firstName: String(e.firstName ?? ''), lastName: String(e.lastName ?? '') } : null);

  const shown = (access: OrgAccess, c: HrmsRecord, withComments: boolean) => {
    const org = access.organisation.id;
    const me = ownEmployee(app, access);
    const mine = Boolean(me && c.reporterEmployeeId === me.id);
    const hidden = c.isAnonymous === true && !mine;
    const reporter = hidden ? undefined : employee(org, c.reporterEmployeeId);
    const concerned = hidden && c.employeeId === c.reporterEmployeeId ? undefined : employee(org, c.employeeId);
    const department = concerned ? store.hrmsRecords.get(String(concerned.departmentId ?? '')) : undefined;
    const assignee = employee(org, c.assigneeEmployeeId);
    const designation = assignee ? store.hrmsRecords.get(String(assignee.designationId ?? '')) : undefined;
    const comments = ((c.comments as Array<Record<string, unknown>>) ?? [])
      .filter((m) => m.visibility === 'shared' || isCaseWorker(access))
      .map((m) => ({
        id: m.id, body: m.body, visibility: m.visibility, createdAt: m.createdAt,
        author: hidden && m.authorEmployeeId && m.authorEmployeeId === c.reporterEmployeeId ? { firstName: 'Anonymous', lastName: '' } : m.author,
      }));
    return {
      id: c.id, caseRef: c.caseRef, type: c.type, subject: c.subject, description: c.description, priority: c.priority, status: c.status,
      isAnonymous: c.isAnonymous === true,
      ...(reporter ? { reporter: { ...person(reporter), workEmail: reporter.workEmail ?? null } } : {}),
      employee: concerned ? { ...person(concerned), department: department ? { id: department.id, name: department.name } : null } : null,
      assigneeEmployeeId: c.assigneeEmployeeId ?? null,
      assignee: assignee ? { ...person(assignee), designation: designation ? designation.title ?? null : null } : null,
      resolution: c.resolution ?? null, resolvedAt: c.resolvedAt ?? null, createdAt: c.createdAt, updatedAt: c.updatedAt,
      ...(withComments ? { comments } : { _count: { comments: comments.length } }),
    };
  };

  const visible = (access: OrgAccess, c: HrmsRecord) => {
    if (isCaseWorker(access)) return true;
    const me = ownEmployee(app, access);
    return Boolean(me && (c.employeeId === me.id || c.reporterEmployeeId === me.id));
  };
  const readCase = (access: OrgAccess, id: string) => {
    requireReach(access, CASES);
    const c = store.hrmsRecords.get(id);
    if (!c || c.family !== CASES.name || c.organisationId !== access.organisation.id || !visible(access, c)) throw notFound('Case not found', 'CASE_NOT_FOUND');
    return c;
  };
  const requireManager = (access: OrgAccess) => {
    if (!holdsRight(access, CASES.manage)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
  };
  const save = (access: OrgAccess, c: HrmsRecord, patch: Record<string, unknown>) => {
    const updated = store.hrmsRecords.update(c.id, { ...patch, updatedAt: nowIso() })!;
    announce(app, access.organisation.id, CASES.name, c.id);
    return shown(access, updated, true);
  };

  router.get(CASES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, CASES);
    const q = (k: string) => ctx.query.get(k);
    return store.hrmsRecords
      .list((r) => r.organisationId === access.organisation.id && r.family === CASES.name && visible(access, r))
      .filter((r) => (!q('status') || r.status === q('status')) && (!q('type') || r.type === q('type')) && (!q('employeeId') || r.employeeId === q('employeeId')))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map((r) => shown(access, r, false));
  });

  router.get(`${CASES.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    return shown(access, readCase(access, ctx.params.id), true);
  });

  router.post(CASES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, CASES);
    const org = access.organisation.id;
    const b = (await ctx.json()) as Record<string, unknown>;
    if (!b || typeof b !== 'object' || Array.isArray(b)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
    const me = ownEmployee(app, access);
    const type = b.type === undefined || b.type === null || b.type === '' ? 'general' : b.type;
    if (!oneOf(CASE_TYPES, type)) throw badRequest(`type must be one of ${CASE_TYPES.join(', ')}`, 'VALIDATION_FAILED');
    const priority = b.priority === undefined ? 'medium' : b.priority;
    if (!oneOf(CASE_PRIORITIES, priority)) throw badRequest(`priority must be one of ${CASE_PRIORITIES.join(', ')}`, 'VALIDATION_FAILED');
    const subject = text(b.subject, 'subject', 200);
    const description = text(b.description, 'description', 5000);
    let concerned = me;
    if (b.employeeId !== undefined && b.employeeId !== null && b.employeeId !== me?.id) {
      if (!isCaseWorker(access)) throw forbidden('Only HR may raise a case about another employee', 'INSUFFICIENT_PERMISSIONS');
      concerned = employee(org, b.employeeId);
      if (!concerned) throw badRequest('employeeId must name an employee of this organisation', 'VALIDATION_FAILED');
    }
    if (!concerned) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
    const at = nowIso();
    const count = store.hrmsRecords.list((r) => r.organisationId === org && r.family === CASES.name).length;
    const record = store.hrmsRecords.insert({
      organisationId: org, family: CASES.name, caseRef: `ER-${at.slice(0, 4)}-${String(count + 1).padStart(4, '0')}`, type, subject, description, priority,
      status: 'open', isAnonymous: b.isAnonymous === true, reporterEmployeeId: me?.id ?? null, employeeId: concerned.id, assigneeEmployeeId: null,
      resolution: null, resolvedAt: null, comments: [], createdAt: at, updatedAt: at,
    });
    announce(app, org, CASES.name, record.id);
    ctx.res.statusCode = 201;
    return shown(access, record, true);
  });

  router.patch(`${CASES.path}/:id/status`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManager(access);
    const c = readCase(access, ctx.params.id);
    const { status } = (await ctx.json()) as Record<string, unknown>;
    if (!oneOf(WORKING_STATUSES, status)) throw badRequest(`status must be one of ${WORKING_STATUSES.join(', ')}`, 'VALIDATION_FAILED');
    if (!oneOf(WORKING_STATUSES, c.status)) throw conflict(`Cannot change the status of a case that is ${String(c.status)}`, 'INVALID_TRANSITION');
    return save(access, c, { status });
  });

  router.patch(`${CASES.path}/:id/assignee`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManager(access);
    const c = readCase(access, ctx.params.id);
    const { assigneeEmployeeId } = (await ctx.json()) as Record<string, unknown>;
    if (!employee(access.organisation.id, assigneeEmployeeId)) throw badRequest('assigneeEmployeeId must name an employee of this organisation', 'VALIDATION_FAILED');
    if (c.status === 'closed') throw conflict('Cannot assign a closed case', 'INVALID_TRANSITION');
    return save(access, c, { assigneeEmployeeId });
  });

  router.post(`${CASES.path}/:id/comments`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const c = readCase(access, ctx.params.id);
    const b = (await ctx.json()) as Record<string, unknown>;
    const body = text(b?.body, 'body', 5000);
    const worker = isCaseWorker(access);
    const visibility = worker ? (b.visibility === undefined ? 'internal' : b.visibility) : 'shared';
    if (visibility !== 'internal' && visibility !== 'shared') throw badRequest('visibility must be internal or shared', 'VALIDATION_FAILED');
    const me = ownEmployee(app, access);
    const user = access.user as unknown as Record<string, unknown>;
    const author = me ? { firstName: String(me.firstName ?? ''), lastName: String(me.lastName ?? '') } : { firstName: String(user.firstName ?? user.name ?? ''), lastName: String(user.lastName ?? '') };
    const at = nowIso();
    const comments = [...((c.comments as unknown[]) ?? []), { id: `${c.id}-c${((c.comments as unknown[]) ?? []).length + 1}`, body, visibility, author, authorEmployeeId: me?.id ?? null, authorUserId: access.user.id, createdAt: at }];
    ctx.res.statusCode = 201;
    return save(access, c, { comments });
  });

  router.post(`${CASES.path}/:id/resolve`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManager(access);
    const c = readCase(access, ctx.params.id);
    const b = (await ctx.json()) as Record<string, unknown>;
    if (!oneOf(OUTCOMES, b?.outcome)) throw badRequest(`outcome must be one of ${OUTCOMES.join(', ')}`, 'VALIDATION_FAILED');
    const summary = text(b.summary, 'summary', 5000, false);
    let warning: { severity: string; reason: string } | null = null;
    if (b.outcome === 'warning_issued') {
      const w = (b.warning ?? {}) as Record<string, unknown>;
      if (!oneOf(SEVERITIES, w.severity)) throw badRequest(`warning.severity must be one of ${SEVERITIES.join(', ')}`, 'VALIDATION_FAILED');
      warning = { severity: w.severity, reason: text(w.reason, 'warning.reason', 2000, false) };
    }
    if (!oneOf(WORKING_STATUSES, c.status)) throw conflict(`Cannot resolve a case that is ${String(c.status)}`, 'INVALID_TRANSITION');
    const at = nowIso();
    return save(access, c, { status: 'resolved', resolvedAt: at, resolution: { outcome: b.outcome, summary, ...(warning ? { warning } : {}), resolvedAt: at, resolvedByEmployeeId: ownEmployee(app, access)?.id ?? null } });
  });

  router.post(`${CASES.path}/:id/close`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManager(access);
    const c = readCase(access, ctx.params.id);
    if (c.status === 'closed') throw conflict('The case is already closed', 'INVALID_TRANSITION');
    return save(access, c, { status: 'closed', closedAt: nowIso() });
  });
}
