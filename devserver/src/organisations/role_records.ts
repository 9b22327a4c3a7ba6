/**
 * Roles as records: the built-in system roles every organisation has, the custom roles its
 * administrators make, the permission catalogue they are made from, and the role a membership holds.
 */
import type { Store } from '../core/store.ts';
import type { Membership } from './records.ts';
import { matchPermission, OWNER_ROLE, roleOf, ROLES, type DataScope, type Role, type RoleCategory } from './roles.ts';

/** Categories administrators create roles in and hand out; the others belong to onboarding, recruitment and guest flows. */
export const ADMIN_MANAGED_CATEGORIES: readonly RoleCategory[] = ['administrative', 'managerial'];
export const SCOPE_VALUES = ['own', 'assigned', 'team', 'department', 'organisation'] as const;

/** A custom role of one organisation. */
export interface RoleRecord {
  id: string;
  organisationId: string;
  name: string;
  description: string | null;
  roleCategory: RoleCategory;
  mfaRequired: boolean;
  permissionIds: string[];
  scopes: DataScope[];
  createdAt: string;
}

interface SystemRole {
  id: string;
  name: string;
  description: string;
  roleCategory: RoleCategory;
  isDefault: boolean;
  role: Role;
}

const system = (id: string, name: string, description: string, roleCategory: RoleCategory, role: Role, isDefault = false): SystemRole => ({
  id, name, description, roleCategory, role, isDefault,
});

/** Every organisation's built-in roles: one per category (the member's default is "Member"), the owner's, and the help desk's. */
export const SYSTEM_ROLES: readonly SystemRole[] = [
  system('role-owner', 'owner', 'Organisation owner', 'administrative', OWNER_ROLE),
  system('role-administrative', ROLES.administrative.roleName, 'Organisation administrator', 'administrative', ROLES.administrative),
  system('role-managerial', ROLES.managerial.roleName, 'Team manager', 'managerial', ROLES.managerial),
  system('role-member', ROLES.member.roleName, 'Organisation member', 'member', ROLES.member, true),
  system('role-external', ROLES.external.roleName, 'Client or partner with limited access', 'external', ROLES.external),
  system('role-guest', ROLES.guest.roleName, 'Guest with limited access', 'guest', ROLES.guest),
  system('role-candidate', ROLES.candidate.roleName, 'Candidate in recruitment', 'candidate', ROLES.candidate),
  system('role-org_admin', 'org_admin', 'Organisation administrator', 'administrative', ROLES.administrative),
  system('role-hr_admin', 'hr_admin', 'HR administrator', 'administrative', {
    roleName: 'hr_admin', permissions: ['dashboard.*', 'collaboration.*', 'hrms.*'], dataScopes: [{ module: 'hrms', scope: 'organisation' }],
  }),
  system('role-hr_manager', 'hr_manager', 'HR manager', 'managerial', { ...ROLES.managerial, roleName: 'hr_manager' }),
];

/** The rights a role can be given: each "module.resource.action", or "module.action" for a right of the whole module. */
const CATALOGUE_KEYS: readonly string[] = [
  'admin.user.manage', 'admin.role.manage', 'admin.permission.manage', 'admin.organization.settings', 'admin.audit.view',
  'admin.asset.view', 'admin.asset.assign', 'admin.asset.manage',
  'dashboard.view',
  'collaboration.access', 'collaboration.channel.view', 'collaboration.channel.create', 'collaboration.message.view', 'collaboration.message.send',
  'collaboration.file.view', 'collaboration.file.upload', 'collaboration.project.view', 'collaboration.project.create', 'collaboration.task.view',
  'collaboration.task.create', 'collaboration.meeting.view', 'collaboration.meeting.create', 'collaboration.ticket.view',
  'hrms.access', 'hrms.employee.view', 'hrms.employee.create', 'hrms.employee.edit', 'hrms.employee.delete', 'hrms.department.view',
  'hrms.department.create', 'hrms.department.edit', 'hrms.org-chart.view', 'hrms.leave.view', 'hrms.leave.apply', 'hrms.leave.approve',
  'hrms.leave.reject', 'hrms.leave.manage', 'hrms.attendance.view', 'hrms.attendance.checkin', 'hrms.attendance.checkout',
  'hrms.attendance.approve', 'hrms.attendance.manage', 'hrms.timesheet.view', 'hrms.timesheet.manage', 'hrms.payroll.view',
  'hrms.payroll.manage', 'hrms.policy.view', 'hrms.policy.manage',
  'interview.access', 'interview.job.create', 'interview.interview.view', 'interview.interview.evaluate',
  'qa.access', 'qa.view', 'office.access', 'office.doc.view', 'office.doc.edit', 'email.access', 'social.access', 'growth.access',
];

export interface Permission {
  id: string;
  module: string;
  resource: string;
  action: string;
}

/** The catalogue in a fixed order; an entry's id is its key. */
export const PERMISSION_CATALOGUE: readonly Permission[] = CATALOGUE_KEYS.map((key) => {
  const parts = key.split('.');
  return parts.length === 2
    ? { id: key, module: parts[0], resource: '*', action: parts[1] }
    : { id: key, module: parts[0], resource: parts.slice(1, -1).join('.'), action: parts[parts.length - 1] };
});
export const isCatalogued = (id: string) => CATALOGUE_KEYS.includes(id);

/** A role as the client reads it. */
export interface RoleView {
  id: string;
  name: string;
  description: string | null;
  roleCategory: RoleCategory;
  isDefault: boolean;
  isSystem: boolean;
  mfaRequired: boolean;
  rolePermissions: Array<{ permissionId: string }>;
  roleScopes: DataScope[];
}

function systemView(r: SystemRole): RoleView {
  const granted = PERMISSION_CATALOGUE.filter((p) => r.role.permissions.some((pattern) => matchPermission(pattern, p.id)));
  return {
    id: r.id, name: r.name, description: r.description, roleCategory: r.roleCategory, isDefault: r.isDefault, isSystem: true, mfaRequired: false,
    rolePermissions: granted.map((p) => ({ permissionId: p.id })), roleScopes: r.role.dataScopes.map((s) => ({ module: s.module, scope: s.scope })),
  };
}

export function customView(r: RoleRecord): RoleView {
  return {
    id: r.id, name: r.name, description: r.description, roleCategory: r.roleCategory, isDefault: false, isSystem: false, mfaRequired: r.mfaRequired,
    rolePermissions: r.permissionIds.map((permissionId) => ({ permissionId })), roleScopes: r.scopes.map((s) => ({ ...s })),
  };
}

/** The organisation's roles: the system ones first, then its custom ones by name. */
export function rolesOf(store: Store, organisationId: string): RoleView[] {
  const custom = store.roles.list((r) => r.organisationId === organisationId).sort((a, b) => a.name.localeCompare(b.name));
  return [...SYSTEM_ROLES.map(systemView), ...custom.map(customView)];
}

export const systemRole = (id: string) => SYSTEM_ROLES.find((r) => r.id === id);

/** One role of the organisation by id: a system role or one of its own custom roles. */
export function roleIn(store: Store, organisationId: string, id: string): RoleView | undefined {
  const builtIn = systemRole(id);
  if (builtIn) return systemView(builtIn);
  const custom = store.roles.get(id);
  return custom && custom.organisationId === organisationId ? customView(custom) : undefined;
}

/** The id of the role a membership holds: the one given it, else its category's built-in (the owner's for the owner). */
export function roleIdOf(m: Membership): string {
  if (m.isOwner) return 'role-owner';
  return m.roleId ?? `role-${m.roleCategory}`;
}

/** The rights a membership holds, read from its role record. */
export function membershipRole(store: Store, m: Membership): Role {
  if (m.permissions || m.isOwner || !m.roleId) return roleOf(m.roleCategory, m.isOwner, m.permissions);
  const builtIn = systemRole(m.roleId);
  if (builtIn) return builtIn.role;
  const custom = store.roles.get(m.roleId);
  // A role that went away leaves the member with the least of their category.
  if (!custom || custom.organisationId !== m.organisationId) return { roleName: 'Member', permissions: [], dataScopes: [] };
  return { roleName: custom.name, permissions: [...custom.permissionIds], dataScopes: custom.scopes.map((s) => ({ ...s })) };
}
