import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { badRequest, conflict, forbidden, notFound, type Ctx } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { FAMILIES, familyByName, type Family } from './families.ts';
import { holdsRight, isOwnRecord, ownEmployee, readable, requireFiling, requireManage, requireReach } from './access.ts';
import { isSecretField, nowIso, publicRecord, type HrmsRecord } from './records.ts';
import { moveOf, reviewOf } from './transitions.ts';
import { FAMILY_HOOKS } from './hooks.ts';

const RESERVED = new Set(['id', 'organisationId', 'family', 'createdAt', 'updatedAt', 'employeeId', 'status']);
const MAX_TEXT = 5000;
const INITIAL_STATUS: Record<string, string> = {
  'leave-requests': 'pending', 'attendance-corrections': 'pending', 'leave-encashments': 'pending', 'timesheet-access-requests': 'pending', timesheets: 'draft', 'payroll-periods': 'draft',
  'expense-claims': 'submitted', 'travel-requests': 'pending', onboarding: 'pending', offboarding: 'initiated',
};

export async function hrmsAccess(app: App, ctx: Ctx): Promise<OrgAccess> {
  return organisationAccess(app, ctx, await authenticate(app, ctx));
}

/** The body's own fields, checked: an object, texts within bounds, the family's required texts present. */
export function fieldsOf(body: unknown, family: Family, creating: boolean): Record<string, unknown> {
  if (!body || typeof body !== 'object' || Array.isArray(body)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(body as Record<string, unknown>)) {
    if (RESERVED.has(key)) continue;
    if (typeof value === 'string' && value.length > MAX_TEXT) throw badRequest(`${key} is too long`, 'VALIDATION_FAILED');
    out[key] = typeof value === 'string' && family.required.includes(key) ? value.trim() : value;
  }
  for (const key of family.required) {
    const value = out[key];
    if (creating || key in out) if (typeof value !== 'string' || value === '') throw badRequest(`${key} is required`, 'VALIDATION_FAILED');
  }
  return out;
}

/** Every HR change tells the organisation's clients: `sync` {tag "hrms.<family>", resourceId}. */
export function announce(app: App, organisationId: string, family: string, id?: string): void {
  app.hub.sync(organisationId, `hrms.${family}`, id);
}

/** A secret given to an HR record (a provider's API key) is kept but never answered or logged. */
const keepSecrets = (fields: Record<string, unknown>) => Object.keys(fields).filter(isSecretField);

/** Org-scoped create, read, update, delete and status moves for every family of the table. */
export function registerFamilyRoutes(router: Router, app: App): void {
  const { store } = app;
  for (const family of FAMILIES) {
    if (family.name === 'leave-balances' || family.ownRoutes) continue;
    router.get(family.path, async (ctx) => listOf(app, ctx, family));

    router.get(`${family.path}/:id`, async (ctx) => publicRecord(readable(app, await hrmsAccess(app, ctx), family, ctx.params.id)));

    router.post(family.path, async (ctx) => {
      const access = await hrmsAccess(app, ctx);
      const filing = requireFiling(access, family);
      const body = await ctx.json();
      const fields = fieldsOf(body, family, true);
      keepSecrets(fields);
      let employeeId: string | null = typeof (body as Record<string, unknown>).employeeId === 'string' ? ((body as Record<string, unknown>).employeeId as string) : null;
      if (family.own && (filing === 'own' || !employeeId)) {
        const me = ownEmployee(app, access);
        if (filing === 'own' && !me) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
        employeeId = filing === 'own' ? me!.id : (employeeId ?? me?.id ?? null);
      }
      const hooks = FAMILY_HOOKS[family.name];
      const checked = hooks?.create ? hooks.create(app, access, fields, employeeId) : fields;
      const at = nowIso();
      const record = store.hrmsRecords.insert({
        ...checked, organisationId: access.organisation.id, family: family.name, employeeId,
        status: INITIAL_STATUS[family.name] ?? 'active', createdAt: at, updatedAt: at,
      });
      hooks?.created?.(app, access, record);
      announce(app, access.organisation.id, family.name, record.id);
      ctx.res.statusCode = 201;
      return publicRecord(record);
    });

    router.patch(`${family.path}/:id`, async (ctx) => {
      const access = await hrmsAccess(app, ctx);
      requireManage(access, family);
      const record = readable(app, access, family, ctx.params.id);
      const body = await ctx.json();
      const fields = fieldsOf(body, family, false);
      const status = (body as Record<string, unknown>).status;
      if (status !== undefined && (typeof status !== 'string' || !/^[a-z_]{1,40}$/.test(status))) throw badRequest('status must be a lower-case word', 'VALIDATION_FAILED');
      const updated = store.hrmsRecords.update(record.id, { ...fields, ...(status ? { status } : {}), updatedAt: nowIso() })!;
      announce(app, access.organisation.id, family.name, record.id);
      return publicRecord(updated);
    });

    router.delete(`${family.path}/:id`, async (ctx) => {
      const access = await hrmsAccess(app, ctx);
      requireManage(access, family);
      const record = readable(app, access, family, ctx.params.id);
      const kept = FAMILY_HOOKS[family.name]?.remove?.(app, access, record);
      if (kept !== undefined) {
        announce(app, access.organisation.id, family.name, record.id);
        return kept;
      }
      store.hrmsRecords.remove(record.id);
      announce(app, access.organisation.id, family.name, record.id);
      return undefined;
    });

    router.post(`${family.path}/:id/:action`, async (ctx) => {
      const access = await hrmsAccess(app, ctx);
      const body = (await ctx.json()) as Record<string, unknown>;
      return publicRecord(applyMove(app, access, family, ctx.params.id, ctx.params.action, body));
    });
  }
}

/** A status move of the table: refused unless the record is in a from-status and the caller may make it. */
export function applyMove(app: App, access: OrgAccess, family: Family, id: string, action: string, body: Record<string, unknown>): HrmsRecord {
  const move = action === 'review' ? reviewOf(family.name, body?.action) : moveOf(family.name, action);
  if (!move) throw action === 'review' ? badRequest('action must be approved or rejected', 'VALIDATION_FAILED') : notFound(`No action ${action} on ${family.name}`);
  const record = readable(app, access, family, id);
  const own = isOwnRecord(app, access, record);
  if (move.owner) {
    if (!own && !holdsRight(access, family.manage)) throw forbidden('Only the requester may do this', 'NOT_OWNER');
  } else {
    if (!holdsRight(access, move.right)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    if (own && !move.selfDecide) throw forbidden('You cannot decide your own request', 'OWN_REQUEST');
  }
  const status = String(record.status ?? '');
  if (!move.from.includes(status)) throw conflict(`Cannot ${action === 'review' ? String(body.action).replace(/ed$/, '') : action} a record that is ${status || 'without a status'}`, 'INVALID_TRANSITION');
  const hooks = FAMILY_HOOKS[family.name];
  hooks?.check?.(app, access, record, move);
  const note = typeof body?.reviewNote === 'string' ? body.reviewNote.slice(0, MAX_TEXT) : undefined;
  const at = nowIso();
  const before = { ...record };
  const updated = app.store.hrmsRecords.update(record.id, {
    status: hooks?.target ? hooks.target(app, access, record, move) : move.to, [move.stamp]: at, updatedAt: at,
    ...(move.owner ? {} : { reviewedBy: access.user.id }),
    ...(note !== undefined ? { reviewNote: note } : {}),
  })!;
  hooks?.moved?.(app, access, before, updated);
  announce(app, access.organisation.id, family.name, record.id);
  // A move's own changes (a sheet's pulled lines) are part of the answer.
  return app.store.hrmsRecords.get(record.id) ?? updated;
}

/** A family's records the caller may read, narrowed by the query's equality filters and `mine`. */
export async function listOf(app: App, ctx: Ctx, family: Family) {
  const access = await hrmsAccess(app, ctx);
  const reach = requireReach(access, family);
  const mineOnly = reach === 'own' || ctx.query.get('mine') === 'true';
  const search = (ctx.query.get('search') ?? '').trim().toLowerCase();
  return app.store.hrmsRecords
    .list((r) => r.family === family.name && r.organisationId === access.organisation.id)
    .filter((r) => !mineOnly || isOwnRecord(app, access, r))
    .filter((r) => family.filters.every((field) => {
      const wanted = ctx.query.get(field);
      return !wanted || String(r[field] ?? '') === wanted;
    }))
    .filter((r) => !search || ['firstName', 'lastName', 'name', 'title', 'workEmail'].some((f) => String(r[f] ?? '').toLowerCase().includes(search)))
    .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
    .map(publicRecord);
}

export const familyOf = familyByName;
