// @vitest-environment jsdom
// The views, their access and the notification routes, registered as at start-up.
import '../features';
import type { PermissionUser, RoleCategory } from '@zentrova-one/authorization';
import { canAccessView, isViewId, registerViews, viewAccess, viewIds } from './view_access';

const VIEW_IDS = viewIds();

function member(roleCategory: RoleCategory, permissions: string[]): PermissionUser {
  return { id: 'u1', organisationId: 'o1', permissions, dataScopes: [], isSuperAdmin: false, roleName: roleCategory, roleCategory };
}

const OPEN = ['home', 'inbox', 'ai', 'saved', 'drafts', 'email', 'calendar', 'settings', 'help'];
const COLLABORATION = ['channel', 'dm', 'qa', 'members', 'canvas', 'canvas-board', 'code', 'code-workspace', 'my-timesheet'];
const PROJECTS = ['project', 'my-projects', 'my-tasks', 'project-timeline', 'project-sprints'];
const HRMS_ACCESS = ['hrms', 'hr-dashboard', 'my-attendance', 'my-leaves', 'my-payroll', 'my-performance', 'my-benefits', 'my-expenses', 'my-learning', 'my-career'];

const ROLES: Array<[RoleCategory, string[], string[]]> = [
  ['administrative', ['*'], [...VIEW_IDS]],
  [
    'managerial',
    ['dashboard.view', 'collaboration.*', 'hrms.access', 'hrms.leave.*', 'hrms.employee.view'],
    [...OPEN, ...COLLABORATION, ...PROJECTS, 'meeting', 'voice', 'files', 'tickets', ...HRMS_ACCESS, 'leaves', 'employees', 'employee-detail'],
  ],
  [
    'member',
    ['dashboard.view', 'collaboration.access', 'collaboration.project.view', 'collaboration.meeting.view', 'collaboration.file.view', 'hrms.leave.apply', 'hrms.attendance.checkin'],
    [...OPEN, ...COLLABORATION, ...PROJECTS, 'meeting', 'voice', 'files', 'hrms', 'my-attendance', 'my-leaves'],
  ],
  ['external', ['collaboration.access', 'collaboration.project.view'], [...OPEN, ...COLLABORATION, ...PROJECTS]],
  ['guest', ['dashboard.widget.view'], OPEN],
  ['candidate', ['interview.interview.conduct'], [...OPEN, 'ai-interview', 'interview']],
];

describe('the view catalogue', () => {
  it('lists 87 views, of which nine are open to every member', () => {
    expect(VIEW_IDS).toHaveLength(87);
    expect(VIEW_IDS.filter((view) => viewAccess(view).length === 0).sort()).toEqual([...OPEN].sort());
  });

  it.each(ROLES)('a %s member opens exactly the views of its permissions', (category, permissions, allowed) => {
    const user = member(category, permissions);
    const opened = VIEW_IDS.filter((view) => canAccessView(user, view));
    expect(opened.sort()).toEqual([...new Set(allowed)].sort());
  });

  it('home opens for every member and before the member context has loaded, so "Back to home" cannot loop', () => {
    for (const [category] of ROLES) expect(canAccessView(member(category, []), 'home')).toBe(true);
    expect(canAccessView(null, 'home')).toBe(true);
  });

  it.each([
    [['hrms.leave.apply'], 'hrms', true],
    [['hrms.leave.apply'], 'my-leaves', true],
    [['hrms.leave.apply'], 'employees', false],
    [['interview.job.view'], 'interview', true],
    [['hrms.payroll.view'], 'payroll', true],
    [['hrms.leave.view'], 'payroll', false],
  ])('a member holding %j may open %s: %s', (permissions, view, want) =>
    expect(canAccessView(member('member', permissions), view)).toBe(want));

  it('refuses listed views without a member and lets unknown ids through to the home page', () => {
    expect(canAccessView(null, 'payroll')).toBe(false);
    expect(canAccessView(null, 'inbox')).toBe(true);
    expect(canAccessView(member('guest', []), 'old-view-from-a-link')).toBe(true);
  });

  it.each(['__proto__', 'constructor', 'toString'])('does not take %s for a view', (view) => {
    expect(isViewId(view)).toBe(false);
    expect(canAccessView(null, view)).toBe(true);
  });

  it('refuses a second registration of a view id', () => {
    expect(() => registerViews([{ id: 'home', access: [] }])).toThrow('View home is registered twice');
  });
});
