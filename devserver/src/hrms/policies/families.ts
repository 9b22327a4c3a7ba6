import type { Family } from '../families.ts';

/**
 * Company policies and their assignments, whose routes are their own: one access rule per family, in
 * the shape of the shared family table.
 *
 * - Policies: policy managers read and change every policy; a member with the view right reads the
 *   published ones only (drafts and reviews stay with HR).
 * - Assignments: policy managers read every assignment and send reminders; a member with the view
 *   right reads only their own.
 */
const f = (name: string, path: string, view: string[], manage: string, own?: string[]): Family => ({ name, path, view, manage, own, filters: [], required: [], ownRoutes: true });

export const POLICY_FAMILIES = {
  policies: f('policies', '/hrms/policies', ['hrms.policy.view'], 'hrms.policy.manage'),
  assignments: f('policy-assignments', '/hrms/policies/assignments', ['hrms.policy.manage'], 'hrms.policy.manage', ['hrms.policy.view']),
} as const satisfies Record<string, Family>;
