import { forbidden, notFound } from '../core/http.ts';
import type { App } from '../core/app.ts';
import type { OrgAccess } from '../auth/guard.ts';
import { holds } from '../organisations/roles.ts';
import type { Family } from './families.ts';
import type { HrmsRecord } from './records.ts';

/** The caller's employee record in the organisation of the request, if any. */
export function ownEmployee(app: App, access: OrgAccess): HrmsRecord | undefined {
  return app.store.hrmsRecords.find((r) => r.family === 'employees' && r.organisationId === access.organisation.id && r.userId === access.user.id);
}

const holdsAny = (access: OrgAccess, rights: readonly string[] | undefined) => (rights ?? []).some((right) => holds(access.role, right));

/** Whether the member's HR data scope is only their own records. */
const ownScopeOnly = (access: OrgAccess) => {
  const scopes = access.role.dataScopes.filter((s) => s.module === 'hrms' || s.module === '*');
  return scopes.length > 0 && scopes.every((s) => s.scope === 'own' || s.scope === 'assigned');
};

export type Reach = 'all' | 'own' | 'none';

/**
 * How much of a family the caller reads: every record of the organisation (a
 * view right and a wider scope than their own), their own records (an own
 * right, or a view right within the own scope), or nothing.
 */
export function readReach(access: OrgAccess, family: Family): Reach {
  const viewer = holdsAny(access, family.view) || holds(access.role, family.manage);
  if (viewer && (!family.own || !ownScopeOnly(access) || holds(access.role, family.manage))) return 'all';
  if (family.own && (viewer || holdsAny(access, family.own))) return 'own';
  return 'none';
}

export function isOwnRecord(app: App, access: OrgAccess, record: HrmsRecord): boolean {
  if (record.family === 'employees') return record.userId === access.user.id;
  const me = ownEmployee(app, access);
  return Boolean(me && record.employeeId === me.id);
}

/** The record of the organisation the caller may read, else 404 (another organisation's ids are not revealed). */
export function readable(app: App, access: OrgAccess, family: Family, id: string): HrmsRecord {
  const record = app.store.hrmsRecords.get(id);
  if (!record || record.family !== family.name || record.organisationId !== access.organisation.id) throw notFound('Record not found');
  const reach = readReach(access, family);
  if (reach === 'none') throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
  if (reach === 'own' && !isOwnRecord(app, access, record)) throw notFound('Record not found');
  return record;
}

export function requireReach(access: OrgAccess, family: Family): Reach {
  const reach = readReach(access, family);
  if (reach === 'none') throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
  return reach;
}

/** Filing a record: the manage right files for anyone; an own right files only for oneself. */
export function requireFiling(access: OrgAccess, family: Family): 'any' | 'own' {
  if (holds(access.role, family.manage)) return 'any';
  if (holdsAny(access, family.own)) return 'own';
  throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
}

export function requireManage(access: OrgAccess, family: Family): void {
  if (!holds(access.role, family.manage)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
}

export const holdsRight = (access: OrgAccess, right: string): boolean => holds(access.role, right);
