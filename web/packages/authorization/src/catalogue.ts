import type { PermissionString } from './types';

/** Every permission the client knows, by module; the roles editor offers these. */
const SUFFIXES = {
  dashboard: ['view', 'widget.view', 'quick-action.execute'],
  collaboration: [
    'access', 'workspace.view', 'workspace.create', 'workspace.manage', 'workspace.delete', 'team.view', 'team.create',
    'team.manage', 'team.delete', 'channel.view', 'channel.create', 'channel.manage', 'channel.delete', 'message.view',
    'message.send', 'message.edit', 'message.delete', 'file.view', 'file.upload', 'file.delete', 'file.share',
    'file.comment', 'drive.manage', 'storage.admin', 'project.view', 'project.create', 'project.manage',
    'project.delete', 'task.view', 'task.create', 'task.assign', 'task.edit', 'task.delete', 'meeting.view',
    'meeting.create', 'meeting.conduct', 'meeting.delete', 'ticket.view', 'ticket.create', 'ticket.manage',
    'canvas.view', 'canvas.create', 'canvas.edit', 'canvas.delete', 'canvas.manage', 'code.view', 'code.create',
    'code.edit', 'code.delete', 'code.manage', 'code.approve', 'code.merge', 'code.execute',
  ],
  hrms: [
    'access', 'employee.view', 'employee.create', 'employee.edit', 'employee.delete', 'employee.export',
    'department.view', 'department.create', 'department.edit', 'department.delete', 'designation.view',
    'designation.create', 'designation.edit', 'designation.delete', 'org-chart.view', 'attendance.view',
    'attendance.checkin', 'attendance.checkout', 'attendance.manage', 'attendance.approve', 'leave.view', 'leave.apply',
    'leave.approve', 'leave.reject', 'leave.manage', 'payroll.view', 'payroll.manage', 'payroll.process',
    'payroll.export', 'document.view', 'document.upload', 'document.delete', 'recruitment.view', 'requisition.view',
    'requisition.create', 'requisition.approve', 'requisition.manage', 'preboarding.view', 'preboarding.manage',
    'probation.view', 'probation.manage', 'shift.view', 'shift.manage', 'timesheet.view', 'timesheet.manage',
    'onboarding.view', 'onboarding.manage', 'offboarding.view', 'offboarding.manage', 'alumni.view', 'alumni.manage',
    'performance.view', 'performance.manage', 'analytics.view', 'analytics.export', 'structure.view',
    'structure.manage', 'workforce.view', 'workforce.manage', 'skill.view', 'skill.manage', 'compensation.view',
    'compensation.create', 'compensation.manage', 'benefit.view', 'benefit.manage', 'expense.view', 'expense.approve',
    'expense.manage', 'loan.view', 'loan.manage', 'feedback.view', 'feedback.manage', 'oneonone.view',
    'oneonone.manage', 'learning.view', 'learning.manage', 'career.view', 'career.manage', 'engagement.view',
    'engagement.manage', 'policy.view', 'policy.manage', 'travel.view', 'travel.manage', 'relations.file',
    'relations.view', 'relations.manage', 'approval.view', 'approval.manage', 'automation.view', 'automation.manage',
    'ai.use', 'integration.view', 'integration.manage', 'integration.credentials', 'integration.audit',
    'migration.view', 'migration.preview', 'migration.import', 'migration.export', 'migration.sensitive_export',
    'sync.view', 'sync.manage',
  ],
  interview: [
    'access', 'job.view', 'job.create', 'job.edit', 'job.delete', 'candidate.view', 'candidate.create',
    'candidate.edit', 'candidate.delete', 'candidate.export', 'screening.view', 'screening.run', 'template.view',
    'template.create', 'template.edit', 'template.delete', 'interview.view', 'interview.schedule',
    'interview.conduct', 'interview.evaluate', 'interview.edit-evaluation', 'interview.approve', 'decision.view',
    'decision.make', 'analytics.view',
  ],
  qa: [
    'access', 'view', 'create', 'edit', 'delete', 'assign', 'change_status', 'change_priority', 'change_severity',
    'manage_workflows', 'manage_workflow_execution', 'manage_statuses', 'manage_categories', 'manage_labels',
    'manage_components', 'manage_custom_fields', 'manage_views', 'manage_testers', 'manage_members',
    'manage_permissions', 'manage_project_settings', 'view_reports', 'export', 'manage_automation', 'manage_sla',
    'view_audit', 'manage_external_users', 'manage_external_permissions', 'manage_visibility', 'ai_use',
  ],
  social: [
    'access', 'dashboard.view', 'account.view', 'account.manage', 'post.view', 'post.create', 'post.edit',
    'post.delete', 'post.submit', 'post.approve', 'post.reject', 'post.schedule', 'post.publish', 'post.cancel',
    'campaign.view', 'campaign.manage', 'idea.view', 'idea.create', 'idea.manage', 'inbox.view', 'inbox.reply',
    'inbox.assign', 'brand.view', 'brand.manage', 'analytics.view', 'analytics.export', 'media.view', 'media.upload',
    'media.delete', 'team.view', 'team.manage', 'settings.manage', 'audit.view',
  ],
  email: [
    'access', 'mailbox.view', 'mailbox.create', 'mailbox.manage', 'message.view', 'message.send', 'message.delete',
    'domain.view', 'domain.manage', 'domain.dns', 'migration.view', 'migration.manage', 'migration.run', 'admin.view',
    'delivery.view', 'audit.view',
  ],
  growth: [
    'access', 'dashboard.view', 'company.view', 'company.create', 'company.edit', 'company.delete', 'company.export',
    'contact.view', 'contact.create', 'contact.edit', 'contact.delete', 'campaign.view', 'campaign.create',
    'campaign.edit', 'campaign.delete', 'campaign.run', 'discovery.view', 'icp.view', 'icp.manage', 'research.view',
    'research.run', 'scoring.view', 'scoring.run', 'outreach.view', 'outreach.create', 'outreach.edit',
    'outreach.delete', 'outreach.send', 'outreach.approve', 'reply.view', 'pipeline.view', 'pipeline.manage',
    'review.view', 'review.manage', 'analytics.view', 'analytics.export', 'integration.view', 'integration.manage',
    'team.view', 'team.manage', 'settings.manage', 'audit.view',
  ],
  office: [
    'access', 'doc.view', 'doc.create', 'doc.edit', 'doc.delete', 'sheet.view', 'sheet.create', 'sheet.edit',
    'sheet.delete', 'slide.view', 'slide.create', 'slide.edit', 'slide.delete', 'file.share', 'file.export',
    'comment.view', 'comment.create', 'comment.delete', 'version.view', 'version.restore', 'template.view',
    'template.manage', 'ai.use', 'settings.manage',
  ],
  admin: [
    'user.manage', 'role.manage', 'permission.manage', 'audit.view', 'organization.settings', 'system.settings',
    'asset.view', 'asset.create', 'asset.edit', 'asset.delete', 'asset.assign',
  ],
  platform: [
    'overview.view', 'organisations.view', 'organisations.manage', 'organisations.suspend', 'users.view',
    'users.manage', 'analytics.view', 'usage.view', 'support.view', 'support.manage', 'support-access.view',
    'support-access.request', 'support-access.manage', 'security.view', 'audit.view', 'health.view', 'features.view',
    'features.manage', 'admins.view', 'admins.manage',
  ],
} as const;

export type PermissionModule = keyof typeof SUFFIXES;

/** The catalogue: module → its full permission strings, in catalogue order. */
export const PermissionCatalogue: Readonly<Record<PermissionModule, readonly PermissionString[]>> = Object.fromEntries(
  Object.entries(SUFFIXES).map(([module, suffixes]) => [module, suffixes.map((suffix) => `${module}.${suffix}`)]),
) as unknown as Record<PermissionModule, readonly PermissionString[]>;

export const PERMISSION_MODULES = Object.keys(SUFFIXES) as PermissionModule[];

/** Every catalogue permission in one list. */
export const ALL_PERMISSIONS: readonly PermissionString[] = PERMISSION_MODULES.flatMap((m) => PermissionCatalogue[m]);
