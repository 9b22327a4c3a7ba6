/**
 * The employee routes: the list and one record (pay only for pay viewers),
 * create and edit (a salary only from pay viewers), the invitation, the import
 * with per-row results, and the record's change history.
 */
import type { App } from '../../core/app.ts';
import { badRequest, forbidden, notFound, type Ctx } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight, isOwnRecord, readable, requireReach } from '../access.ts';
import { familyByName } from '../families.ts';
import { nowIso, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { employeeFields, employeeView } from './employee_rules.ts';
import { inviteEmployee } from './invite.ts';

const MAX_IMPORT_ROWS = 5000;
const SELF_FIELDS = new Set(['firstName', 'lastName', 'phone', 'personalEmail', 'dateOfBirth', 'gender', 'address', 'emergencyContactName', 'emergencyContactPhone']);
const IMPORT_FIELDS = new Set([
  'firstName', 'lastName', 'workEmail', 'personalEmail', 'phone', 'employeeNumber', 'joiningDate', 'dateOfBirth', 'address', 'emergencyContactName',
  'emergencyContactPhone', 'employmentType', 'gender', 'departmentId', 'designationId', 'managerEmployeeId',
]);

const requireRight = (access: OrgAccess, right: string) => {
  if (!holdsRight(access, right)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
};

/** Each edit leaves an entry: who, when and which fields (never their values: pay and contacts stay out of the history). */
function remember(app: App, access: OrgAccess, employee: HrmsRecord, fields: string[]) {
  if (fields.length === 0) return;
  const at = nowIso();
  app.store.hrmsRecords.insert({ organisationId: access.organisation.id, family: 'employee-history', employeeId: employee.id, changedBy: access.user.id, fields, createdAt: at, updatedAt: at });
}

function createOne(app: App, access: OrgAccess, body: unknown): HrmsRecord {
  const fields = employeeFields(app, access, body, true);
  const at = nowIso();
  const record = app.store.hrmsRecords.insert({
    employmentType: 'full_time', ...fields, status: 'active', organisationId: access.organisation.id, family: 'employees', createdAt: at, updatedAt: at,
  });
  announce(app, access.organisation.id, 'employees', record.id);
  return record;
}

export function registerEmployeeRoutes(router: Router, app: App): void {
  const family = familyByName('employees');
  const view = (access: OrgAccess, r: HrmsRecord) => employeeView(app, access, r);

  router.get('/hrms/employees', async (ctx: Ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, family);
    const departmentId = ctx.query.get('departmentId');
    const status = ctx.query.get('status');
    const search = (ctx.query.get('search') ?? '').trim().toLowerCase();
    return app.store.hrmsRecords
      .list((r) => r.family === 'employees' && r.organisationId === access.organisation.id)
      .filter((r) => reach === 'all' || isOwnRecord(app, access, r))
      .filter((r) => !departmentId || r.departmentId === departmentId)
      .filter((r) => !status || r.status === status)
      .filter((r) => !search || [r.firstName, r.lastName, r.workEmail, r.employeeNumber].some((v) => String(v ?? '').toLowerCase().includes(search)))
      .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
      .map((r) => view(access, r));
  });

  router.get('/hrms/employees/:id', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    return view(access, readable(app, access, family, ctx.params.id));
  });

  router.post('/hrms/employees', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireRight(access, family.create ?? family.manage);
    const record = createOne(app, access, await ctx.json());
    ctx.res.statusCode = 201;
    return view(access, record);
  });

  router.patch('/hrms/employees/:id', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireRight(access, family.manage);
    const record = readable(app, access, family, ctx.params.id);
    const fields = employeeFields(app, access, await ctx.json(), false);
    if (fields.managerEmployeeId === record.id) throw badRequest('An employee cannot be their own manager', 'VALIDATION_FAILED');
    const updated = app.store.hrmsRecords.update(record.id, { ...fields, updatedAt: nowIso() })!;
    remember(app, access, record, Object.keys(fields));
    announce(app, access.organisation.id, 'employees', record.id);
    return view(access, updated);
  });

  /** The own record: only the personal fields a member keeps themself; a body naming any other field is refused. */
  router.patch('/hrms/employees/me', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const me = app.store.hrmsRecords.find((r) => r.family === 'employees' && r.organisationId === access.organisation.id && r.userId === access.user.id);
    if (!me) throw notFound('No employee record');
    const body = await ctx.json();
    if (!body || typeof body !== 'object' || Array.isArray(body)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
    // Anything HR keeps (pay, role, team, status) is refused whole rather than dropped, so nothing half-applies.
    const foreign = Object.keys(body as Record<string, unknown>).filter((k) => !SELF_FIELDS.has(k));
    if (foreign.length > 0) throw forbidden(`You cannot change ${foreign.join(', ')} on your own record`, 'NOT_SELF_SERVICE');
    const fields = employeeFields(app, access, body, false);
    const updated = app.store.hrmsRecords.update(me.id, { ...fields, updatedAt: nowIso() })!;
    remember(app, access, me, Object.keys(fields));
    announce(app, access.organisation.id, 'employees', me.id);
    return view(access, updated);
  });

  router.post('/hrms/employees/:id/invite', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireRight(access, family.manage);
    const record = readable(app, access, family, ctx.params.id);
    const body = await ctx.json();
    const outcome = await inviteEmployee(app, access, record, body as Record<string, unknown>);
    announce(app, access.organisation.id, 'employees', record.id);
    return { invited: true, email: outcome.email };
  });

  router.get('/hrms/employees/:id/history', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const record = readable(app, access, family, ctx.params.id);
    return app.store.hrmsRecords
      .list((r) => r.family === 'employee-history' && r.organisationId === access.organisation.id && r.employeeId === record.id)
      .map((r) => ({ id: r.id, changedBy: r.changedBy, fields: r.fields, createdAt: r.createdAt }));
  });

  /** Every row on its own: a row that fails is reported by its file row number (the first employee is row 2). */
  router.post('/hrms/employees/import', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireRight(access, family.create ?? family.manage);
    const body = (await ctx.json()) as Record<string, unknown>;
    if (!Array.isArray(body.rows)) throw badRequest('rows must be a list', 'VALIDATION_FAILED');
    if (body.rows.length > MAX_IMPORT_ROWS) throw badRequest(`At most ${MAX_IMPORT_ROWS} rows at a time`, 'VALIDATION_FAILED');
    const invite = body.invite === true;
    const result = { created: 0, invited: 0, failed: [] as Array<{ row: number; name?: string; error: string }>, inviteFailed: [] as Array<{ row: number; name?: string; error: string }> };
    for (const [index, raw] of (body.rows as unknown[]).entries()) {
      const row = index + 2;
      const given = raw && typeof raw === 'object' && !Array.isArray(raw) ? (raw as Record<string, unknown>) : {};
      const name = [given.firstName, given.lastName].filter((v) => typeof v === 'string' && v.trim()).join(' ').trim() || undefined;
      const fields = Object.fromEntries(Object.entries(given).filter(([k]) => IMPORT_FIELDS.has(k)));
      let record: HrmsRecord;
      try {
        if (!raw || typeof raw !== 'object' || Array.isArray(raw)) throw badRequest('The row must be an object', 'VALIDATION_FAILED');
        const email = typeof fields.workEmail === 'string' ? fields.workEmail.toLowerCase() : '';
        if (email && app.store.hrmsRecords.find((r) => r.family === 'employees' && r.organisationId === access.organisation.id && r.workEmail === email)) {
          throw badRequest('An employee with this work e-mail exists', 'DUPLICATE');
        }
        record = createOne(app, access, fields);
        result.created += 1;
      } catch (error) {
        result.failed.push({ row, ...(name ? { name } : {}), error: error instanceof Error ? error.message : 'Failed' });
        continue;
      }
      if (!invite) continue;
      try {
        await inviteEmployee(app, access, record, {});
        result.invited += 1;
      } catch (error) {
        result.inviteFailed.push({ row, ...(name ? { name } : {}), error: error instanceof Error ? error.message : 'Failed' });
      }
    }
    return result;
  });
}

export const employeeOrNotFound = (app: App, access: OrgAccess, id: string): HrmsRecord => {
  const record = app.store.hrmsRecords.get(id);
  if (!record || record.family !== 'employees' || record.organisationId !== access.organisation.id) throw notFound('Record not found');
  return record;
};
