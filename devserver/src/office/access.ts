/** Who holds which role on an office document. */
import type { App } from '../core/app.ts';
import { RESTRICTED_CATEGORIES, roleOf } from '../organisations/roles.ts';
import { OFFICE_ROLES, type OfficeDocumentRecord, type OfficePermissionRecord, type OfficeRole } from './records.ts';

/** A role's rank: viewer 1 … owner 5; no role is 0. */
export const rankOf = (role: OfficeRole | null): number => (role ? OFFICE_ROLES.indexOf(role) + 1 : 0);
export const RANK = { read: 1, comment: 2, edit: 3, manage: 4, own: 5 } as const;

/** Whether a live grant names the member (directly, by their role or through the organisation). */
export function permissionNames(app: App, doc: OfficeDocumentRecord, grant: OfficePermissionRecord, userId: string, now = Date.now()): boolean {
  if (grant.revokedAt || (grant.expiresAt && Date.parse(grant.expiresAt) <= now)) return false;
  const membership = app.store.memberships.of(doc.organisationId, userId);
  if (!membership) return false;
  switch (grant.principalType) {
    case 'user':
      return grant.principalId === userId;
    case 'organisation':
      return grant.principalId === doc.organisationId && !RESTRICTED_CATEGORIES.includes(membership.roleCategory);
    case 'role': {
      const wanted = grant.principalId.trim().toLowerCase();
      return wanted === membership.roleCategory || wanted === roleOf(membership.roleCategory, membership.isOwner, membership.permissions).roleName.toLowerCase();
    }
    default:
      return false;
  }
}

/** The member's strongest role on the document, or null when they may not see it. */
export function roleOn(app: App, doc: OfficeDocumentRecord, userId: string): OfficeRole | null {
  if (!app.store.memberships.of(doc.organisationId, userId)) return null;
  if (doc.ownerId === userId) return 'owner';
  let best: OfficeRole | null = null;
  for (const grant of app.store.officePermissions.list((g) => g.documentId === doc.id)) {
    if (permissionNames(app, doc, grant, userId) && rankOf(grant.role) > rankOf(best)) best = grant.role;
  }
  return best;
}
