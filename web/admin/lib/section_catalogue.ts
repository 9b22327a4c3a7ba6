import { hasPermission, hasPermissionPrefix, type PermissionUser } from '@zentrova-one/authorization';

export type AdminSectionGroup = 'Workspace' | 'Operations' | 'People Ops' | 'Intelligence' | 'System';

export interface AdminSection {
  id: string;
  label: string;
  group: AdminSectionGroup;
  description: string;
  permissions?: readonly string[];
  prefix?: string;
}

/** The sections of the administration page, in navigation order. */
export const AdminSectionCatalogue: readonly AdminSection[] = [
  { id: 'overview', label: 'Overview', group: 'Workspace', description: 'Workspace health, pending work and recent administrative activity.' },
  { id: 'organisation', label: 'Organisation', group: 'Workspace', description: 'Workspaces, invitations, clients and organisation lifecycle.', permissions: ['admin.organization.settings', 'admin.user.manage'] },
  { id: 'people', label: 'People', group: 'Workspace', description: 'Member directory, invitations, roles assignment and employee records.', permissions: ['admin.user.manage', 'hrms.employee.view', 'hrms.employee.create'] },
  { id: 'collaboration', label: 'Collaboration', group: 'Operations', description: 'Channels, conversations and membership administration.', permissions: ['collaboration.channel.manage', 'collaboration.channel.delete', 'collaboration.channel.create'] },
  { id: 'work', label: 'Work Management', group: 'Operations', description: 'Projects, templates and task oversight.', permissions: ['collaboration.project.manage', 'collaboration.project.create', 'collaboration.project.delete'] },
  { id: 'meetings', label: 'Meetings', group: 'Operations', description: 'Meeting inventory, scheduling and lifecycle.', permissions: ['collaboration.meeting.view'] },
  { id: 'files', label: 'Files & Storage', group: 'Operations', description: 'Storage usage, file inventory and external shares.', permissions: ['collaboration.file.view'] },
  { id: 'hrms', label: 'HRMS', group: 'People Ops', description: 'Employees, attendance, leave, payroll and every HR module.', prefix: 'hrms.' },
  { id: 'recruitment', label: 'Recruitment', group: 'People Ops', description: 'Jobs, candidates, interview sessions, evaluations and AI interviews.', prefix: 'interview.' },
  { id: 'ai', label: 'AI', group: 'Intelligence', description: 'AI feature policy, pending AI actions and usage controls.', permissions: ['admin.organization.settings', 'hrms.ai.use'] },
  { id: 'analytics', label: 'Analytics', group: 'Intelligence', description: 'Cross-module analytics: HR, recruitment and workspace activity.', permissions: ['hrms.analytics.view', 'interview.analytics.view', 'dashboard.view'] },
  { id: 'security', label: 'Security & Compliance', group: 'System', description: 'Roles, permissions, MFA policy, access review and privacy workflows.', permissions: ['admin.role.manage', 'admin.user.manage', 'admin.organization.settings'] },
  { id: 'integrations', label: 'Integrations', group: 'System', description: 'Connected services and outbound integrations.', permissions: ['admin.organization.settings'] },
  { id: 'notifications', label: 'Notifications', group: 'System', description: 'Notification channels and delivery policy.', permissions: ['admin.organization.settings'] },
  { id: 'audit', label: 'Audit Logs', group: 'System', description: 'Searchable record of administrative and workspace activity.', permissions: ['admin.audit.view'] },
  { id: 'settings', label: 'Settings', group: 'System', description: 'Organisation configuration, email delivery and danger zone.', permissions: ['admin.organization.settings'] },
];

/** Whether the member sees a section: the first rule that holds decides. */
export function canSeeAdminSection(user: PermissionUser | null | undefined, section: AdminSection): boolean {
  if (!user) return false;
  if (user.isSuperAdmin || user.permissions.includes('*')) return true;
  if (section.permissions?.some((p) => hasPermission(user, p))) return true;
  if (section.prefix) return hasPermissionPrefix(user, section.prefix);
  return !section.permissions && !section.prefix;
}

export function visibleAdminSections(user: PermissionUser | null | undefined): AdminSection[] {
  return AdminSectionCatalogue.filter((s) => canSeeAdminSection(user, s));
}
