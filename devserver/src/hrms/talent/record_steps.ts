/** The talent routes' shared record steps: an employee of the organisation, and saving or adding a record with its sync. */
import type { App } from '../../core/app.ts';
import { badRequest } from '../../core/http.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import type { Family } from '../families.ts';
import { nowIso, type HrmsRecord } from '../records.ts';
import { announce } from '../routes.ts';

export function talentRecords(app: App) {
  const { store } = app;
  /** The employee `id` names in `org`, or a 400 naming the field `key`. */
  const employeeIn = (org: string, id: unknown, key: string): HrmsRecord => {
    if (typeof id !== 'string' || !id) throw badRequest(`${key} is required`, 'VALIDATION_FAILED');
    const e = store.hrmsRecords.get(id);
    if (!e || e.family !== 'employees' || e.organisationId !== org) throw badRequest(`${key} must name an employee of this organisation`, 'VALIDATION_FAILED');
    return e;
  };
  const save = (access: OrgAccess, r: HrmsRecord, patch: Record<string, unknown>) => {
    const updated = store.hrmsRecords.update(r.id, { ...patch, updatedAt: nowIso() })!;
    announce(app, access.organisation.id, r.family, r.id);
    return updated;
  };
  const insert = (access: OrgAccess, family: Family, fields: Record<string, unknown>) => {
    const at = nowIso();
    const r = store.hrmsRecords.insert({ ...fields, organisationId: access.organisation.id, family: family.name, createdAt: at, updatedAt: at });
    announce(app, access.organisation.id, family.name, r.id);
    return r;
  };
  return { employeeIn, save, insert };
}
