import { canAny, type HomeRoleClass, type PermissionUser } from '@zentrova-one/authorization';
import type { NavGroupId, NavItem } from '../../manifest';
import { canAccessView } from '../../navigation';
import { navigationEntries } from '../feature_registry';

export type { NavItem } from '../../manifest';

export interface NavGroup {
  id: string;
  items: readonly NavItem[];
}

const EMPTY: Record<NavGroupId, NavItem[]> = {
  main: [], projects: [], interview: [], social: [], growth: [], office: [], recruitment: [], administration: [],
  hrPeople: [], hrTime: [], hrPay: [], hrLifecycle: [], hrTalent: [], hrOperations: [], platform: [], selfService: [],
  recruiterAdmin: [],
};

/** The items of every group, as the features place them. */
export const NavGroups: Readonly<Record<NavGroupId, readonly NavItem[]>> = { ...EMPTY, ...navigationEntries() };

const HR_GROUPS: NavGroupId[] = ['hrPeople', 'hrTime', 'hrPay', 'hrLifecycle', 'hrTalent', 'hrOperations'];

/** The groups each home role class shows after "main". */
export const ROLE_GROUPS: Record<HomeRoleClass, NavGroupId[]> = {
  admin: ['administration', 'social', 'growth', 'office', 'projects', ...HR_GROUPS, 'recruitment'],
  hr: [...HR_GROUPS],
  recruiter: ['recruitment'],
  member: ['interview', 'social', 'growth', 'office', 'projects'],
};


const OUTSIDE_CATEGORIES = ['candidate', 'guest', 'external'];

export interface NavFacts {
  user: PermissionUser | null;
  roleClass: HomeRoleClass;
  isPlatformOrganisation?: boolean;
  preferences?: Readonly<Record<string, unknown>>;
}

export interface NavColumn {
  top: NavGroup[];
  bottom: NavGroup[];
}

const itemKey = (i: NavItem) => [i.view, i.hrmsTab ?? '', i.projectsTab ?? '', i.interviewTab ?? ''].join('|');

function offered(i: NavItem, facts: NavFacts): boolean {
  if (!canAccessView(facts.user, i.view)) return false;
  if (i.internalOnly && OUTSIDE_CATEGORIES.includes(facts.user?.roleCategory ?? '')) return false;
  if (i.prefKey && facts.preferences?.[i.prefKey] !== true) return false;
  if (i.permissions && i.permissions.length > 0 && !canAny(facts.user, i.permissions)) return false;
  return true;
}

/** Filters a list of groups as a whole: the first appearance of a view with its tabs wins; empty groups go. */
function filterGroups(groups: NavGroup[], facts: NavFacts): NavGroup[] {
  const seen = new Set<string>();
  const kept: NavGroup[] = [];
  for (const group of groups) {
    const items = group.items.filter((i) => {
      if (!offered(i, facts)) return false;
      const key = itemKey(i);
      if (seen.has(key)) return false;
      seen.add(key);
      return true;
    });
    if (items.length > 0) kept.push({ id: group.id, items });
  }
  return kept;
}

/** The navigation column of a member: the top groups of their role variant and the self-service group below. */
export function navigationFor(facts: NavFacts): NavColumn {
  const top: NavGroup[] = [{ id: 'main', items: NavGroups.main }];
  for (const id of ROLE_GROUPS[facts.roleClass]) top.push({ id, items: NavGroups[id] });
  if (facts.roleClass === 'recruiter') top.push({ id: 'recruiterAdmin', items: NavGroups.recruiterAdmin });
  if (facts.isPlatformOrganisation) top.push({ id: 'platform', items: NavGroups.platform });
  return {
    top: filterGroups(top, facts),
    bottom: filterGroups([{ id: 'selfService', items: NavGroups.selfService }], facts),
  };
}

export interface ActiveNavigation {
  activeView: string;
  hrmsTab: string | null;
  projectsTab: string | null;
  interviewTab: string | null;
}

/** Active by tab when the item carries one; else by its view or one of its further views. */
export function isNavItemActive(i: NavItem, state: ActiveNavigation): boolean {
  if (i.hrmsTab) return state.activeView === i.view && state.hrmsTab === i.hrmsTab;
  if (i.projectsTab) return state.activeView === i.view && state.projectsTab === i.projectsTab;
  if (i.interviewTab) return state.activeView === i.view && state.interviewTab === i.interviewTab;
  return state.activeView === i.view || (i.activeViews?.some((view) => view === state.activeView) ?? false);
}
