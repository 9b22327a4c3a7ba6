import { hasPermission } from './checks';
import type { PermissionUser } from './types';

/** Which home dashboard a member gets. */
export type HomeRoleClass = 'admin' | 'hr' | 'recruiter' | 'member';

type RoleFacts = Pick<PermissionUser, 'roleName' | 'roleCategory' | 'permissions' | 'isSuperAdmin'>;

const normalisedRoleName = (name: string) => name.toLowerCase().replace(/[\s_-]/g, '');
/** The words of a role name: "HR_Manager" and "hr-manager" both hold the word "hr"; "Threat Analyst" does not. */
const roleNameWords = (name: string) => name.toLowerCase().split(/[^a-z0-9]+/).filter(Boolean);

/** Recruiters, hiring managers and interviewers by role name; else internal members holding an interview permission. */
export function isRecruiter(user: RoleFacts | null | undefined): boolean {
  if (!user) return false;
  const name = normalisedRoleName(user.roleName ?? '');
  if (['recruiter', 'hiringmanager', 'interviewer'].some((word) => name.includes(word))) return true;
  if (['candidate', 'guest', 'external'].includes(user.roleCategory)) return false;
  return user.permissions.some((held) => held.startsWith('interview.'));
}

export function homeRoleClass(user: RoleFacts | null | undefined): HomeRoleClass {
  if (!user) return 'member';
  if (user.isSuperAdmin || user.permissions.includes('*')) return 'admin';
  const hrByName = roleNameWords(user.roleName ?? '').includes('hr');
  const hrByPermission =
    hrByName ||
    ['hrms.*', 'hrms.employee.*', 'hrms.employee.create'].some((p) => user.permissions.includes(p)) ||
    user.permissions.some((held) => held.startsWith('hrms.designation'));
  if (user.roleCategory === 'administrative' && !hrByName) return 'admin';
  if (hrByPermission) return 'hr';
  return isRecruiter(user) ? 'recruiter' : 'member';
}

/** The permission user built from a member's context. */
export function toPermissionUser(context: {
  id: string;
  organisationId: string;
  permissions?: readonly string[] | null;
  dataScopes?: PermissionUser['dataScopes'] | null;
  isSuperAdmin?: boolean | null;
  roleName?: string | null;
  roleCategory: PermissionUser['roleCategory'];
  roleId?: string | null;
}): PermissionUser {
  return {
    id: context.id,
    organisationId: context.organisationId,
    permissions: context.permissions ?? [],
    dataScopes: context.dataScopes ?? [],
    isSuperAdmin: context.isSuperAdmin === true,
    ...(context.roleId ? { roleId: context.roleId } : {}),
    roleName: context.roleName ?? '',
    roleCategory: context.roleCategory,
  };
}

