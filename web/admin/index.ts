// Organisation administration: records, REST calls, query keys, hooks and the sync refresh (screens come later).
export type * from './types';
export { filterQuery, createOrganisation, type InviteMemberInput } from './api';
export { adminKeys, platformKeys, DEFAULT_AUDIT_FILTER } from './keys';
export * from './queries';
export { createWorkspace, type WorkspaceCreation } from './workspace_creation';
export { readEmailFrom, writeEmailFrom, type EmailFrom } from './lib/email_from';
export { slugifyOrganisationName, randomSlugSuffix, personalOrganisationName } from './lib/organisation_slug';
export {
  ADMIN_MANAGED_ROLE_CATEGORIES,
  isOwnerRoleName,
  directoryRoleName,
  roleLabel,
  isExternalRole,
  permissionLabel,
} from './lib/roles';
export { AdminSectionCatalogue, canSeeAdminSection, visibleAdminSections, type AdminSection, type AdminSectionGroup } from './lib/section_catalogue';
export { adminFeature } from './feature';
