import type { OrgAccess } from '../../auth/guard.ts';
import { holds } from '../../organisations/roles.ts';
import { roleIdOf } from '../../organisations/role_records.ts';
import type { Family } from '../families.ts';

/**
 * The operations records, whose routes are their own: one access rule per family, in the shape of
 * the shared family table.
 *
 * - Cases: relations viewers read every case; anyone with HR access (or the filing right) files
 *   concerns and reads the cases they raised or that concern them; managers change them.
 * - Workflows: approval viewers read them, approval managers change them.
 * - Instances: approval viewers read every instance; a member reads those of their own requests
 *   (and decides those awaiting them, which the approval rules check step by step).
 * - Automation rules and their runs: automation viewers read them, automation managers make, switch
 *   and delete rules (runs are the server's).
 * - Assets: the asset viewers (and the administrators the assets view opens for) read every asset;
 *   an employee reads the assets they hold; each change needs its own asset right (creating,
 *   editing and maintenance, deleting, and assigning, transferring and returning).
 */
const f = (name: string, path: string, view: string[], manage: string, own?: string[], extra: Partial<Family> = {}): Family => ({ name, path, view, manage, own, filters: [], required: [], ownRoutes: true, ...extra });

export const OPS_FAMILIES = {
  cases: f('hr-cases', '/hrms/hr-cases', ['hrms.relations.view', 'hrms.relations.manage'], 'hrms.relations.manage', ['hrms.relations.file', 'hrms.access']),
  workflows: f('approval-workflows', '/hrms/approvals/workflows', ['hrms.approval.view', 'hrms.approval.manage'], 'hrms.approval.manage'),
  instances: f('approval-instances', '/hrms/approvals/instances', ['hrms.approval.view'], 'hrms.approval.manage', ['hrms.access']),
  rules: f('automation-rules', '/hrms/automation/rules', ['hrms.automation.view', 'hrms.automation.manage'], 'hrms.automation.manage'),
  runs: f('automation-runs', '/hrms/automation/runs', ['hrms.automation.view', 'hrms.automation.manage'], 'hrms.automation.manage'),
  assets: f('assets', '/organisations/:organisationId/assets', ['admin.asset.view', 'admin.user.manage', 'admin.role.manage', 'admin.organization.settings'], 'admin.asset.edit', ['hrms.access'], {
    create: 'admin.asset.create', remove: 'admin.asset.delete', filters: ['status', 'category', 'assigneeUserId'], required: ['name'],
  }),
} as const satisfies Record<string, Family>;

/** Assigning, transferring and returning an asset. */
export const ASSET_ASSIGN = 'admin.asset.assign';

/**
 * Support tickets: every member reads the tickets they raised; the holders of a ticket's role read
 * and move it, and so does a super administrator (every ticket of the organisation).
 */
export const TICKETS = {
  name: 'tickets',
  path: '/organisations/:organisationId/tickets',
  view: 'collaboration.ticket.view',
  handles: (access: OrgAccess, ticket: { assigneeRoleId: string }): boolean => access.membership.isOwner || roleIdOf(access.membership) === ticket.assigneeRoleId,
  sees(access: OrgAccess, ticket: { raisedBy: string; assigneeRoleId: string }): boolean {
    return ticket.raisedBy === access.user.id || this.handles(access, ticket);
  },
} as const;

export const holdsAsset = (access: OrgAccess, right: string): boolean => holds(access.role, right);
