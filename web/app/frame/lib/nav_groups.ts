import { canAny, type HomeRoleClass, type PermissionUser } from '@zentrova-one/authorization';
import { canAccessView } from '../../navigation';

/** One link of the navigation column. */
export interface NavItem {
  view: string;
  label: string;
  internalOnly?: boolean;
  activeViews?: readonly string[];
  prefKey?: string;
  permissions?: readonly string[];
  hrmsTab?: string;
  projectsTab?: string;
  interviewTab?: string;
}

export interface NavGroup {
  id: string;
  items: readonly NavItem[];
}

const internal = (view: string, label: string): NavItem => ({ view, label, internalOnly: true });
const item = (view: string, label: string): NavItem => ({ view, label });

export const NavGroups = {
  main: [
    item('home', 'Home'),
    item('email', 'Email'),
    item('channel', 'Channels'),
    item('dm', 'Messages'),
    item('meeting', 'Meetings'),
    { view: 'canvas', label: 'Whiteboard', activeViews: ['canvas-board'] },
    item('files', 'Drive'),
    { view: 'code', label: 'Code', activeViews: ['code-workspace'], prefKey: 'showCodeWorkspace' },
  ],
  projects: [
    internal('my-projects', 'My Projects'),
    internal('my-tasks', 'My Tasks'),
    internal('project-timeline', 'Timeline'),
    internal('project-sprints', 'Sprints'),
    internal('qa', 'QA'),
  ],
  interview: [item('interview', 'Interview')],
  social: [internal('social', 'Social')],
  growth: [internal('growth', 'Growth')],
  office: [internal('office', 'Office')],
  recruitment: [
    item('jobs', 'Jobs'),
    item('talent-pool', 'Talent Pool'),
    item('interviews', 'Interviews'),
    item('interview', 'Interview Workspace'),
  ],
  administration: [item('assets', 'Assets'), item('members', 'Users'), item('tickets', 'Tickets')],
  hrPeople: [
    item('employees', 'Employees'),
    item('departments', 'Departments'),
    item('designations', 'Designations'),
    item('requisitions', 'Requisitions'),
  ],
  hrTime: [
    item('attendance', 'Overall Attendance'),
    item('shifts', 'Shifts'),
    item('leaves', 'Leaves'),
    item('calendar', 'Calendar'),
    item('timesheets', 'All Timesheets'),
  ],
  hrPay: [
    item('payroll', 'Payroll'),
    item('compensation', 'Compensation'),
    item('benefits', 'Benefits'),
    item('expenses', 'Expenses'),
    item('loans', 'Loans'),
  ],
  hrLifecycle: [
    item('preboarding', 'Preboarding'),
    item('onboarding', 'Onboarding'),
    item('probation', 'Probation'),
    item('offboarding', 'Offboarding'),
    item('alumni', 'Alumni'),
  ],
  hrTalent: [
    item('performance-reviews', 'Performance Review'),
    item('development', 'Development'),
    item('learning', 'Learning'),
    item('career', 'Career'),
    item('engagement', 'Engagement'),
  ],
  hrOperations: [
    item('documents', 'Documents'),
    item('policies', 'Policies'),
    item('travel', 'Travel'),
    item('relations', 'Relations'),
    item('tickets', 'Tickets'),
  ],
  platform: [item('platform', 'Platform')],
  selfService: [
    internal('company-policy', 'Company Policy'),
    internal('my-attendance', 'My Attendance'),
    internal('my-timesheet', 'My Timesheet'),
    internal('my-leaves', 'My Leaves'),
    internal('my-payroll', 'My Payroll'),
    internal('my-performance', 'My Performance'),
    internal('my-benefits', 'My Benefits'),
    internal('my-expenses', 'My Expenses'),
    internal('my-learning', 'My Learning'),
    internal('my-career', 'My Career'),
    internal('my-engagement', 'My Engagement'),
  ],
} satisfies Record<string, readonly NavItem[]>;

export type NavGroupId = keyof typeof NavGroups;

const HR_GROUPS: NavGroupId[] = ['hrPeople', 'hrTime', 'hrPay', 'hrLifecycle', 'hrTalent', 'hrOperations'];

/** The groups each home role class shows after "main". */
export const ROLE_GROUPS: Record<HomeRoleClass, NavGroupId[]> = {
  admin: ['administration', 'social', 'growth', 'office', 'projects', ...HR_GROUPS, 'recruitment'],
  hr: [...HR_GROUPS],
  recruiter: ['recruitment'],
  member: ['interview', 'social', 'growth', 'office', 'projects'],
};

/** The recruiter's single extra link after the recruitment group. */
const RECRUITER_ADMIN: NavItem = { view: 'admin', label: 'Administration' };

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
  if (facts.roleClass === 'recruiter') top.push({ id: 'recruiterAdmin', items: [RECRUITER_ADMIN] });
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
  return state.activeView === i.view || (i.activeViews?.includes(state.activeView) ?? false);
}
