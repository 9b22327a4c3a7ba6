export const ROLE_CATEGORIES = ['administrative', 'managerial', 'member', 'external', 'guest', 'candidate'] as const;
export type RoleCategory = (typeof ROLE_CATEGORIES)[number];

export function isRoleCategory(value: unknown): value is RoleCategory {
  return typeof value === 'string' && (ROLE_CATEGORIES as readonly string[]).includes(value);
}

export interface DataScope {
  module: string;
  scope: 'own' | 'assigned' | 'team' | 'department' | 'organisation';
  scopeValue?: string;
}

export interface Role {
  roleName: string;
  permissions: string[];
  dataScopes: DataScope[];
}

/** The built-in role of each category (an owner gets `OWNER_ROLE` whatever the category). */
export const ROLES: Record<RoleCategory, Role> = {
  administrative: {
    roleName: 'Administrator',
    permissions: ['admin.*', 'dashboard.*', 'collaboration.*', 'hrms.*', 'interview.*', 'qa.*', 'office.*', 'email.*', 'social.*', 'growth.*'],
    dataScopes: [{ module: '*', scope: 'organisation' }],
  },
  managerial: {
    roleName: 'Manager',
    permissions: [
      'dashboard.*', 'collaboration.*', 'hrms.access', 'hrms.employee.view', 'hrms.org-chart.view', 'hrms.leave.view',
      'hrms.leave.approve', 'hrms.leave.reject', 'hrms.attendance.view', 'hrms.attendance.approve', 'hrms.timesheet.view',
      'interview.access', 'interview.interview.view', 'interview.interview.evaluate', 'qa.access', 'qa.view', 'office.access',
    ],
    dataScopes: [{ module: 'hrms', scope: 'team' }, { module: '*', scope: 'organisation' }],
  },
  member: {
    roleName: 'Member',
    permissions: [
      'dashboard.view', 'collaboration.access', 'collaboration.channel.view', 'collaboration.channel.create', 'collaboration.message.*',
      'collaboration.file.view', 'collaboration.file.upload', 'collaboration.project.view', 'collaboration.task.*',
      'collaboration.meeting.view', 'collaboration.meeting.create', 'hrms.access', 'hrms.leave.view', 'hrms.leave.apply',
      'hrms.attendance.view', 'hrms.attendance.checkin', 'hrms.attendance.checkout', 'hrms.policy.view', 'office.access', 'office.doc.*',
    ],
    dataScopes: [{ module: 'hrms', scope: 'own' }],
  },
  external: {
    roleName: 'External collaborator',
    permissions: ['collaboration.access', 'collaboration.channel.view', 'collaboration.message.view', 'collaboration.message.send', 'collaboration.file.view', 'collaboration.meeting.view'],
    dataScopes: [{ module: '*', scope: 'assigned' }],
  },
  guest: {
    roleName: 'Guest',
    permissions: ['collaboration.access', 'collaboration.channel.view', 'collaboration.message.view', 'collaboration.meeting.view'],
    dataScopes: [{ module: '*', scope: 'assigned' }],
  },
  candidate: {
    roleName: 'Candidate',
    permissions: ['hrms.preboarding.view'],
    dataScopes: [{ module: '*', scope: 'own' }],
  },
};

export const OWNER_ROLE: Role = { roleName: 'Owner', permissions: ['*'], dataScopes: [{ module: '*', scope: 'organisation' }] };

export function roleOf(category: RoleCategory, isOwner: boolean, permissions?: readonly string[]): Role {
  if (permissions) return { roleName: 'Custom', permissions: [...permissions], dataScopes: [{ module: '*', scope: 'own' }] };
  return isOwner ? OWNER_ROLE : ROLES[category];
}

/** Whether a held pattern covers a required permission ("hrms.*" covers "hrms.employee.view"). */
export function matchPermission(pattern: string, permission: string): boolean {
  if (pattern === '*' || pattern === permission) return true;
  const held = pattern.split('.');
  const wanted = permission.split('.');
  if (held.length > wanted.length) return false;
  if (held.length < wanted.length && held[held.length - 1] !== '*') return false;
  return held.every((segment, i) => segment === '*' || segment === wanted[i]);
}

export function holds(role: Role, permission: string): boolean {
  return role.permissions.some((pattern) => matchPermission(pattern, permission));
}

/** Categories that only see what they are explicitly added to. */
export const RESTRICTED_CATEGORIES: readonly RoleCategory[] = ['external', 'guest', 'candidate'];
