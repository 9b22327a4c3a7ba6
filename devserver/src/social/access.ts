/** The one check every social route makes: its family's rule for the action it takes. */
import { forbidden } from '../core/http.ts';
import type { OrgAccess } from '../auth/guard.ts';
import { holds } from '../organisations/roles.ts';
import { SOCIAL_FAMILIES, type SocialFamilies } from './families.ts';

export function requireSocial<F extends keyof SocialFamilies>(access: OrgAccess, family: F, action: keyof SocialFamilies[F]): void {
  const rights = SOCIAL_FAMILIES[family][action] as readonly string[];
  if (!rights.some((right) => holds(access.role, right))) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
}

export function maySocial<F extends keyof SocialFamilies>(access: OrgAccess, family: F, action: keyof SocialFamilies[F]): boolean {
  return (SOCIAL_FAMILIES[family][action] as readonly string[]).some((right) => holds(access.role, right));
}
