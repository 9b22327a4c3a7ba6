/** The one check every growth route makes: its family's rule for the action it takes. */
import { forbidden } from '../core/http.ts';
import type { OrgAccess } from '../auth/guard.ts';
import { holds } from '../organisations/roles.ts';
import type { GrowthAction, GrowthFamily } from './families.ts';

export function requireGrowth(access: OrgAccess, family: GrowthFamily, action: GrowthAction): void {
  if (!family[action].some((right) => holds(access.role, right))) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
}
