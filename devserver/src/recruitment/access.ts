/** The checks every recruitment route makes, from its family's rule. */
import { forbidden } from '../core/http.ts';
import type { OrgAccess } from '../auth/guard.ts';
import { holds } from '../organisations/roles.ts';
import type { RecruitFamily } from './families.ts';

const holdsAny = (access: OrgAccess, rights: readonly string[]) => rights.some((right) => holds(access.role, right));
const refuse = () => forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');

/** Whether the member's interview data scope is only their own records (a candidate). */
export function ownScopeOnly(access: OrgAccess): boolean {
  const scopes = access.role.dataScopes.filter((s) => s.module === 'interview' || s.module === '*');
  return scopes.length > 0 && scopes.every((s) => s.scope === 'own');
}

/** Reading a family: 'all' records of the organisation, only the caller's 'own', or a 403. */
export function requireRead(access: OrgAccess, family: RecruitFamily): 'all' | 'own' {
  if (!holdsAny(access, family.view)) throw refuse();
  return family.ownScoped && ownScopeOnly(access) ? 'own' : 'all';
}

export function requireCreate(access: OrgAccess, family: RecruitFamily): void {
  if (!holdsAny(access, family.create)) throw refuse();
}

export function requireEdit(access: OrgAccess, family: RecruitFamily): void {
  if (!holdsAny(access, family.edit)) throw refuse();
}

export function requireRemove(access: OrgAccess, family: RecruitFamily): void {
  if (!holdsAny(access, family.remove)) throw refuse();
}
