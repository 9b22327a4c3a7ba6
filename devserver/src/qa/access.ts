/** The caller's QA standing in one project, worked out once per request. */
import type { App } from '../core/app.ts';
import type { OrgAccess } from '../auth/guard.ts';
import { forbidden } from '../core/http.ts';
import type { Project } from '../projects/records.ts';
import type { RoleCategory } from '../organisations/roles.ts';
import { CAPABILITY_PERMISSIONS, VIEWER_PERMISSIONS, capabilityOf, isExternal, type Capability } from './rules.ts';

export interface QaCaller {
  userId: string;
  capability: Capability | null;
  external: boolean;
  permissions: readonly string[];
  /** Whether the caller holds a key; an external user never holds more than their role's. */
  can(key: string): boolean;
}

export function qaCaller(access: OrgAccess, project: Project): QaCaller {
  return qaStanding(project, access.user.id, access.membership.roleCategory);
}

/** The same standing for any member, without a request at hand. */
export function qaStanding(project: Project, userId: string, category: RoleCategory): QaCaller {
  const capability = capabilityOf({ isOwner: project.ownerId === userId, isMember: project.memberIds.includes(userId), category });
  const permissions = capability ? CAPABILITY_PERMISSIONS[capability] : VIEWER_PERMISSIONS;
  return { userId, capability, external: isExternal(capability), permissions, can: (key) => permissions.includes(key) };
}

/** Whether the caller may comment on a bug and attach evidence to it. */
export const mayDiscuss = (caller: QaCaller) => caller.can('qa.create') || (caller.can('qa.edit') && !caller.external);

/** Fails with the system's text when the caller lacks the key (or, for internal-only rights, is external). */
export function requireQa(caller: QaCaller, key: string, what: string, internalOnly = true): void {
  if (!caller.can(key) || (internalOnly && caller.external)) throw forbidden(`You do not have permission to ${what}`, 'QA_FORBIDDEN');
}

/** The project members who may be assignee or QA owner: everyone on it with an internal role. */
export function qaMemberIds(app: App, project: Project): string[] {
  return project.memberIds.filter((userId) => {
    const membership = app.store.memberships.of(project.organisationId, userId);
    return membership && !['external', 'guest', 'candidate'].includes(membership.roleCategory);
  });
}
