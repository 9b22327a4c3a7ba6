import type { App } from '../../core/app.ts';
import { badRequest, notFound } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { requireManage, requireReach } from '../access.ts';
import { familyByName } from '../families.ts';
import { nowIso, publicRecord, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { isDate, optionalBoolean, optionalText, requireStatus } from './checks.ts';

const ALUMNI = familyByName('alumni');

/** Whole days from the joining day to the exit day; null when either is unknown or they run backwards. */
export function tenureDays(joiningDate: unknown, exitDate: unknown): number | null {
  if (!isDate(joiningDate) || !isDate(exitDate)) return null;
  const days = Math.round((Date.parse(`${exitDate}T00:00:00Z`) - Date.parse(`${joiningDate}T00:00:00Z`)) / 86_400_000);
  return days >= 0 ? days : null;
}

/**
 * The alumni record of an employee whose exit case completed: who they were (names and addresses,
 * last designation and department), how and when they left, how long they stayed, and whether the
 * exit interview left them eligible for rehire (eligible when no interview said otherwise).
 */
export function addAlumnus(app: App, org: string, employee: HrmsRecord, exitCase: HrmsRecord, exitDate: string): HrmsRecord {
  const { store } = app;
  const named = (family: string, id: unknown, ...keys: string[]) => {
    const r = typeof id === 'string' ? store.hrmsRecords.get(id) : undefined;
    if (!r || r.family !== family || r.organisationId !== org) return null;
    for (const k of keys) if (typeof r[k] === 'string' && r[k]) return r[k] as string;
    return null;
  };
  const text = (v: unknown) => (typeof v === 'string' && v ? v : null);
  const interview = exitCase.exitInterview as { rehireEligible?: boolean; reasonCategory?: string } | null;
  const at = nowIso();
  const record = store.hrmsRecords.insert({
    organisationId: org, family: ALUMNI.name, employeeId: employee.id, offboardingCaseId: exitCase.id,
    employee: { firstName: text(employee.firstName) ?? '', lastName: text(employee.lastName) ?? '', workEmail: text(employee.workEmail), personalEmail: text(employee.personalEmail) },
    designationName: named('designations', employee.designationId, 'title', 'name') ?? text(employee.designationName),
    departmentName: named('departments', employee.departmentId, 'name') ?? text(employee.departmentName),
    joiningDate: text(employee.joiningDate), exitDate, exitType: text(exitCase.type), exitReason: interview?.reasonCategory ?? null,
    tenureDays: tenureDays(employee.joiningDate, exitDate), eligibleForRehire: interview?.rehireEligible ?? true, notes: null, status: 'active', createdAt: at, updatedAt: at,
  });
  announce(app, org, ALUMNI.name, record.id);
  return record;
}

/** Alumni: their viewers read every record of the organisation; HR keeps rehire eligibility (active records only) and notes. */
export function registerAlumniRoutes(router: Router, app: App): void {
  const { store } = app;

  router.get(ALUMNI.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, ALUMNI);
    return store.hrmsRecords
      .list((r) => r.organisationId === access.organisation.id && r.family === ALUMNI.name)
      .sort((a, b) => String(b.exitDate ?? '').localeCompare(String(a.exitDate ?? '')))
      .map(publicRecord);
  });

  router.patch(`${ALUMNI.path}/:id`, async (ctx) => {
    const access: OrgAccess = await hrmsAccess(app, ctx);
    requireManage(access, ALUMNI);
    const r = store.hrmsRecords.get(ctx.params.id);
    if (!r || r.family !== ALUMNI.name || r.organisationId !== access.organisation.id) throw notFound('Record not found');
    const b = await ctx.json();
    const patch: Record<string, unknown> = {};
    if ('eligibleForRehire' in b) {
      const eligible = optionalBoolean(b, 'eligibleForRehire');
      if (eligible === null) throw badRequest('eligibleForRehire must be true or false', 'VALIDATION_FAILED');
      requireStatus(r, ['active'], 'change the rehire eligibility of an alumni record');
      patch.eligibleForRehire = eligible;
    }
    if ('notes' in b) patch.notes = optionalText(b, 'notes', 5000);
    if (Object.keys(patch).length === 0) throw badRequest('Send eligibleForRehire or notes', 'VALIDATION_FAILED');
    const updated = store.hrmsRecords.update(r.id, { ...patch, updatedAt: nowIso() })!;
    announce(app, access.organisation.id, ALUMNI.name, r.id);
    return publicRecord(updated);
  });
}
