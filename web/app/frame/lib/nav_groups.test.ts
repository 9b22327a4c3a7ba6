import type { HomeRoleClass, PermissionUser, RoleCategory } from '@zentrova-one/authorization';
import { navigationFor, isNavItemActive, type NavColumn, type NavFacts } from './nav_groups';

const user = (permissions: string[], roleCategory: RoleCategory = 'member', extra: Partial<PermissionUser> = {}): PermissionUser => ({
  id: 'u1',
  organisationId: 'o1',
  permissions,
  dataScopes: [],
  isSuperAdmin: false,
  roleName: 'Member',
  roleCategory,
  ...extra,
});

const views = (groups: NavColumn['top']) => groups.flatMap((g) => g.items.map((i) => i.view));
const groupIds = (groups: NavColumn['top']) => groups.map((g) => g.id);

const collaboration = ['collaboration.access', 'collaboration.project.view', 'collaboration.meeting.view', 'collaboration.file.view'];

interface Case {
  name: string;
  facts: NavFacts;
  groups: string[];
  includes: string[];
  excludes: string[];
}

const cases: Case[] = [
  {
    name: 'admin with every permission',
    facts: { user: user(['*'], 'administrative', { isSuperAdmin: true }), roleClass: 'admin' },
    groups: ['main', 'administration', 'social', 'growth', 'office', 'projects', 'hrPeople', 'hrTime', 'hrPay', 'hrLifecycle', 'hrTalent', 'hrOperations', 'recruitment'],
    includes: ['home', 'channel', 'assets', 'members', 'tickets', 'payroll', 'jobs', 'interview'],
    excludes: ['platform', 'code', 'admin'],
  },
  {
    name: 'admin in the platform organisation with the code preference',
    facts: {
      user: user(['*'], 'administrative'),
      roleClass: 'admin',
      isPlatformOrganisation: true,
      preferences: { showCodeWorkspace: true },
    },
    groups: ['main', 'administration', 'social', 'growth', 'office', 'projects', 'hrPeople', 'hrTime', 'hrPay', 'hrLifecycle', 'hrTalent', 'hrOperations', 'recruitment', 'platform'],
    includes: ['platform', 'code'],
    excludes: [],
  },
  {
    name: 'hr staff holding hrms people and leave permissions',
    facts: { user: user(['hrms.access', 'hrms.employee.view', 'hrms.leave.view', ...collaboration], 'managerial'), roleClass: 'hr' },
    groups: ['main', 'hrPeople', 'hrTime'],
    includes: ['employees', 'leaves', 'calendar', 'channel', 'dm'],
    excludes: ['payroll', 'departments', 'jobs', 'my-projects', 'social'],
  },
  {
    name: 'recruiter',
    facts: { user: user(['interview.access', 'interview.job.view', 'interview.candidate.view'], 'member'), roleClass: 'recruiter' },
    groups: ['main', 'recruitment'],
    includes: ['jobs', 'talent-pool', 'interview', 'home'],
    excludes: ['interviews', 'admin', 'channel'],
  },
  {
    name: 'recruiter who may create jobs also gets Administration',
    facts: { user: user(['interview.access', 'interview.job.view', 'interview.job.create']), roleClass: 'recruiter' },
    groups: ['main', 'recruitment', 'recruiterAdmin'],
    includes: ['admin'],
    excludes: [],
  },
  {
    name: 'member with collaboration',
    facts: { user: user([...collaboration, 'social.access']), roleClass: 'member' },
    groups: ['main', 'social', 'projects'],
    includes: ['channel', 'dm', 'meeting', 'files', 'my-projects', 'qa', 'social', 'my-timesheet'],
    excludes: ['interview', 'growth', 'payroll', 'employees', 'assets'],
  },
  {
    name: 'guest holding the same permissions sees nothing internal-only',
    facts: { user: user([...collaboration, 'social.access', 'growth.access', 'office.access'], 'guest'), roleClass: 'member' },
    groups: ['main'],
    includes: ['home', 'channel'],
    excludes: ['social', 'growth', 'office', 'my-projects', 'qa', 'my-timesheet'],
  },
  {
    name: 'member without any permission',
    facts: { user: user([]), roleClass: 'member' },
    groups: ['main'],
    includes: ['home', 'email'],
    excludes: ['channel', 'dm', 'meeting', 'files', 'canvas'],
  },
];

describe('navigation column per role variant', () => {
  it.each(cases)('$name', ({ facts, groups, includes, excludes }) => {
    const column = navigationFor(facts);
    expect(groupIds(column.top)).toEqual(groups);
    const shown = [...views(column.top), ...views(column.bottom)];
    for (const view of includes) expect(shown).toContain(view);
    for (const view of excludes) expect(shown).not.toContain(view);
    expect(new Set(views(column.top)).size).toBe(views(column.top).length);
  });

  it('shows "Tickets" once for an admin although two groups list it', () => {
    const column = navigationFor({ user: user(['*']), roleClass: 'admin' });
    const tickets = column.top.flatMap((g) => g.items).filter((i) => i.label === 'Tickets');
    expect(tickets).toHaveLength(1);
    expect(column.top.find((g) => g.id === 'administration')?.items.map((i) => i.view)).toContain('tickets');
  });

  it('never offers a view the member may not open', () => {
    const roleClasses: HomeRoleClass[] = ['admin', 'hr', 'recruiter', 'member'];
    for (const roleClass of roleClasses) {
      const column = navigationFor({ user: user(['hrms.leave.view']), roleClass });
      expect(views(column.top)).not.toContain('payroll');
      expect(views(column.bottom)).not.toContain('my-payroll');
    }
  });

  it('self-service links go below for an internal member with HR self-service', () => {
    const column = navigationFor({ user: user(['hrms.access', 'collaboration.access']), roleClass: 'member' });
    expect(views(column.bottom)).toEqual(
      expect.arrayContaining(['my-attendance', 'my-timesheet', 'my-leaves', 'my-payroll']),
    );
  });
});

describe('active navigation item', () => {
  const state = { activeView: 'canvas-board', hrmsTab: null, projectsTab: null, interviewTab: null };
  it.each([
    [{ view: 'canvas', label: 'Whiteboard', activeViews: ['canvas-board'] }, state, true],
    [{ view: 'canvas', label: 'Whiteboard' }, state, false],
    [{ view: 'hrms', label: 'Leaves', hrmsTab: 'leaves' }, { ...state, activeView: 'hrms', hrmsTab: 'leaves' }, true],
    [{ view: 'hrms', label: 'Leaves', hrmsTab: 'leaves' }, { ...state, activeView: 'hrms', hrmsTab: 'payroll' }, false],
  ] as const)('%o in %o → %s', (item, at, active) => {
    expect(isNavItemActive(item, at)).toBe(active);
  });
});
