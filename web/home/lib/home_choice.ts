import { homeRoleClass, type PermissionUser } from '@zentrova-one/authorization';

/** The start page a member gets. */
export type HomeChoice = 'admin' | 'hr' | 'recruiter' | 'member' | 'widgets';

const WIDGET_GRID_CATEGORIES = new Set(['guest', 'external', 'candidate']);

/**
 * Administrators and HR staff get their dashboards, recruiters theirs; other
 * internal members the member dashboard; guests, external members and
 * candidates the widget grid chosen by their permissions.
 */
export function chooseHome(user: PermissionUser | null | undefined): HomeChoice {
  if (!user) return 'widgets';
  const roleClass = homeRoleClass(user);
  if (roleClass !== 'member') return roleClass;
  return WIDGET_GRID_CATEGORIES.has(user.roleCategory) ? 'widgets' : 'member';
}
