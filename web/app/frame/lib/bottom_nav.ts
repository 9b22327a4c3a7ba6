import { canAny, type PermissionUser } from '@zentrova-one/authorization';
import { canAccessView, type ViewId } from '../../navigation';
import { hasOrganisationWideCollaboration } from '../../permissions';

export interface BottomNavItem {
  id: string;
  label: string;
  view: ViewId | null;
  permissions: readonly string[];
}

/** The phone's bottom bar and the tablet's rail, in order; `view` null opens the search palette. */
export const BOTTOM_NAV_ITEMS: readonly BottomNavItem[] = [
  { id: 'home', label: 'Home', view: 'home', permissions: ['dashboard.view'] },
  { id: 'inbox', label: 'Inbox', view: 'inbox', permissions: [] },
  { id: 'messages', label: 'Messages', view: 'dm', permissions: ['collaboration.access'] },
  { id: 'projects', label: 'Projects', view: 'my-projects', permissions: ['collaboration.project.view'] },
  { id: 'meetings', label: 'Meetings', view: 'meeting', permissions: ['collaboration.meeting.view'] },
  { id: 'hrms', label: 'HRMS', view: 'hrms', permissions: ['hrms.access'] },
  { id: 'interview', label: 'Interview', view: 'interview', permissions: ['interview.access'] },
  { id: 'ai', label: 'AI', view: 'ai', permissions: [] },
  { id: 'search', label: 'Search', view: null, permissions: [] },
];

export { hasOrganisationWideCollaboration };

/**
 * The permitted items, at most `limit`. An item without permissions is always
 * permitted; an item whose view the member may not open is never offered.
 */
export function bottomNavFor(user: PermissionUser | null, limit = Infinity): BottomNavItem[] {
  const items = BOTTOM_NAV_ITEMS.filter(
    (i) => (i.permissions.length === 0 || canAny(user, i.permissions)) && (i.view === null || canAccessView(user, i.view)),
  ).map((i) => (i.id === 'projects' && hasOrganisationWideCollaboration(user) ? { ...i, view: 'project' as const } : i));
  return items.slice(0, limit);
}
