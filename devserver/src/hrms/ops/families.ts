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
 */
const f = (name: string, path: string, view: string[], manage: string, own?: string[]): Family => ({ name, path, view, manage, own, filters: [], required: [], ownRoutes: true });

export const OPS_FAMILIES = {
  cases: f('hr-cases', '/hrms/hr-cases', ['hrms.relations.view', 'hrms.relations.manage'], 'hrms.relations.manage', ['hrms.relations.file', 'hrms.access']),
  workflows: f('approval-workflows', '/hrms/approvals/workflows', ['hrms.approval.view', 'hrms.approval.manage'], 'hrms.approval.manage'),
  instances: f('approval-instances', '/hrms/approvals/instances', ['hrms.approval.view'], 'hrms.approval.manage', ['hrms.access']),
} as const satisfies Record<string, Family>;
