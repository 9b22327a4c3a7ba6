/** A dotted permission: `<module>.<resource>.<action>` or `<module>.<action>`; a held one may be a pattern. */
export type PermissionString = string;

export type RoleCategory = 'administrative' | 'managerial' | 'member' | 'external' | 'guest' | 'candidate';

export type ScopeKind = 'own' | 'assigned' | 'team' | 'department' | 'organisation';

/** Narrows a granted permission of one module ("*" for all) to some records. */
export interface DataScope {
  module: string;
  scope: ScopeKind | string;
  /** For "department": the department id. */
  scopeValue?: string | null;
}

/** What a screen knows about one record when it asks about it. */
export interface ScopeContext {
  resourceOrganisationId?: string | null;
  actorIds?: readonly string[];
  teamMemberIds?: readonly string[];
  resourceDepartmentId?: string | null;
  departmentMemberIds?: readonly string[];
}

/** The organisation's AI policy: the two master switches and one flag per AI feature. */
export interface AiPolicy {
  aiEnabled?: boolean;
  externalProcessingAllowed?: boolean;
  [feature: string]: boolean | undefined;
}

/** The signed-in member in the active organisation (GET /organisations/{id}/me/context). */
export interface MeContext {
  id: string;
  organisationId: string;
  /** The id of the role the member holds (a handler of tickets routed to that role). */
  roleId?: string;
  roleName: string;
  roleCategory: RoleCategory;
  isSuperAdmin: boolean;
  permissions: PermissionString[];
  dataScopes: DataScope[];
  aiPolicy?: AiPolicy | null;
  isPlatformOrganisation?: boolean;
}

/** What permission checks need of the member. */
export interface PermissionUser {
  id: string;
  organisationId: string;
  permissions: readonly PermissionString[];
  dataScopes: readonly DataScope[];
  isSuperAdmin: boolean;
  roleName: string;
  roleCategory: RoleCategory;
  /** The id of the role the member holds, when the context names it. */
  roleId?: string;
}
