import { ALL_PERMISSIONS, PermissionCatalogue } from './catalogue';
import { can, canAny, hasPermissionPrefix, matchPermission, scopesFor } from './checks';
import { homeRoleClass, isRecruiter } from './role_class';
import type { DataScope, PermissionUser, RoleCategory } from './types';

function member(permissions: string[], dataScopes: DataScope[] = [], more: Partial<PermissionUser> = {}): PermissionUser {
  return {
    id: 'u1',
    organisationId: 'org1',
    permissions,
    dataScopes,
    isSuperAdmin: false,
    roleName: 'Member',
    roleCategory: 'member',
    ...more,
  };
}

describe('the catalogue', () => {
  it('holds 361 distinct permissions in eleven modules', () => {
    expect(ALL_PERMISSIONS).toHaveLength(361);
    expect(new Set(ALL_PERMISSIONS).size).toBe(361);
    expect(Object.fromEntries(Object.entries(PermissionCatalogue).map(([m, list]) => [m, list.length]))).toEqual({
      dashboard: 3, collaboration: 53, hrms: 104, interview: 25, qa: 30, social: 33, email: 16, growth: 42,
      office: 24, admin: 11, platform: 20,
    });
    expect(PermissionCatalogue.qa).toContain('qa.manage_visibility');
  });
});

describe('matchPermission', () => {
  it.each([
    ['*', 'hrms.employee.view', true],
    ['*', 'dashboard.view', true],
    ['hrms.*', 'hrms.employee.view', true],
    ['hrms.*', 'hrms.access', true],
    ['hrms.*', 'hrms', false],
    ['hrms.*', 'interview.access', false],
    ['hrms.employee', 'hrms.employee.view', false],
    ['hrms.employee.view', 'hrms.employee.view', true],
    ['hrms.employee.view', 'hrms.employee.edit', false],
    ['hrms.*.view', 'hrms.leave.view', true],
    ['hrms.*.view', 'hrms.leave.apply', false],
    ['hrms.*.view', 'hrms.access', false],
    ['hrms.employee.*', 'hrms.employee.view', true],
    ['hrms.employee.*', 'hrms.leave.view', false],
    ['*.view', 'dashboard.view', true],
    ['*.view', 'hrms.leave.view', false],
    ['hrms.leave.view.extra', 'hrms.leave.view', false],
  ])('%s covers %s: %s', (pattern, permission, want) => expect(matchPermission(pattern, permission)).toBe(want));
});

describe('can with data scopes', () => {
  const own = (module = 'hrms'): DataScope => ({ module, scope: 'own' });
  it.each([
    ['a super administrator holding nothing', member([], [], { isSuperAdmin: true }), 'hrms.payroll.process', undefined, true],
    ['an organisation scope never grants an unheld permission', member(['hrms.leave.view'], [{ module: 'hrms', scope: 'organisation' }]), 'hrms.payroll.process', undefined, false],
    ['own scope, no record', member(['hrms.leave.approve'], [own()]), 'hrms.leave.approve', undefined, true],
    ['own scope, own record', member(['hrms.leave.approve'], [own()]), 'hrms.leave.approve', { actorIds: ['u1'] }, true],
    ['own scope, another record', member(['hrms.leave.approve'], [own()]), 'hrms.leave.approve', { actorIds: ['u2'] }, false],
    ['assigned scope, assigned record', member(['hrms.leave.view'], [{ module: 'hrms', scope: 'assigned' }]), 'hrms.leave.view', { actorIds: ['u9', 'u1'] }, true],
    ['no scopes, own organisation', member(['hrms.leave.view']), 'hrms.leave.view', { resourceOrganisationId: 'org1', actorIds: ['u2'] }, true],
    ['no scopes, other organisation', member(['hrms.leave.view']), 'hrms.leave.view', { resourceOrganisationId: 'org2' }, false],
    ['scopes of another module only', member(['hrms.leave.view'], [own('interview')]), 'hrms.leave.view', { actorIds: ['u2'] }, true],
    ['a "*" module scope applies', member(['hrms.leave.view'], [own('*')]), 'hrms.leave.view', { actorIds: ['u2'] }, false],
    ['team scope, shared member', member(['hrms.leave.view'], [{ module: 'hrms', scope: 'team' }]), 'hrms.leave.view', { teamMemberIds: ['u3', 'u4'], actorIds: ['u4'] }, true],
    ['team scope, outside the team', member(['hrms.leave.view'], [{ module: 'hrms', scope: 'team' }]), 'hrms.leave.view', { teamMemberIds: ['u3'], actorIds: ['u4'] }, false],
    ['department scope, same department', member(['hrms.leave.view'], [{ module: 'hrms', scope: 'department', scopeValue: 'd1' }]), 'hrms.leave.view', { resourceDepartmentId: 'd1' }, true],
    ['department scope, member of it', member(['hrms.leave.view'], [{ module: 'hrms', scope: 'department', scopeValue: 'd1' }]), 'hrms.leave.view', { resourceDepartmentId: 'd2', departmentMemberIds: ['u5'], actorIds: ['u5'] }, true],
    ['department scope, elsewhere', member(['hrms.leave.view'], [{ module: 'hrms', scope: 'department', scopeValue: 'd1' }]), 'hrms.leave.view', { resourceDepartmentId: 'd2' }, false],
    ['an unknown scope fits nothing', member(['hrms.leave.view'], [{ module: 'hrms', scope: 'region' }]), 'hrms.leave.view', { actorIds: ['u1'] }, false],
    ['no user', null, 'dashboard.view', undefined, false],
  ])('%s', (_, user, permission, context, want) => expect(can(user, permission, context)).toBe(want));

  it('canAny and scopesFor', () => {
    const user = member(['hrms.leave.view'], [own(), own('*'), own('interview')]);
    expect(canAny(user, ['admin.user.manage', 'hrms.leave.view'])).toBe(true);
    expect(canAny(user, [])).toBe(false);
    expect(scopesFor(user, 'hrms')).toHaveLength(2);
  });
});

describe('hasPermissionPrefix', () => {
  it.each([
    [['hrms.leave.apply'], 'hrms.', true],
    [['hrms.*'], 'hrms.', true],
    [['*'], 'hrms.', true],
    [['hrms.employee.*'], 'hrms.employee.view', true],
    [['interview.access'], 'hrms.', false],
    [['hrms.employee.*'], 'hrms.', true],
    [['hrmsx.view'], 'hrms.', false],
    [['hrms.leave.*'], 'hrms.employee.view', false],
  ])('%j has prefix %s: %s', (permissions, prefix, want) =>
    expect(hasPermissionPrefix(member(permissions), prefix)).toBe(want));
});

describe('home role class and recruiter test', () => {
  it.each([
    ['HR Manager', 'administrative', [], false, 'hr'],
    ['hr_admin', 'administrative', [], false, 'hr'],
    ['Threat Analyst', 'administrative', [], false, 'admin'],
    ['Chrome Engineer', 'member', [], false, 'member'],
    ['Administrator', 'administrative', [], false, 'admin'],
    ['Talent Recruiter', 'member', [], false, 'recruiter'],
    ['Owner', 'member', ['*'], false, 'admin'],
    ['Anyone', 'guest', [], true, 'admin'],
    ['People Ops', 'managerial', ['hrms.designation.view'], false, 'hr'],
    ['Engineer', 'member', ['interview.interview.view'], false, 'recruiter'],
    ['Visitor', 'guest', ['interview.interview.view'], false, 'member'],
    ['Engineer', 'member', ['collaboration.access'], false, 'member'],
  ] as Array<[string, RoleCategory, string[], boolean, string]>)(
    '%s (%s, %j, super %s) is %s',
    (roleName, roleCategory, permissions, isSuperAdmin, want) =>
      expect(homeRoleClass(member(permissions, [], { roleName, roleCategory, isSuperAdmin }))).toBe(want),
  );

  it('names of hiring roles count as recruiters whatever their category', () => {
    expect(isRecruiter(member([], [], { roleName: 'hiring_manager', roleCategory: 'external' }))).toBe(true);
    expect(isRecruiter(member(['interview.access'], [], { roleCategory: 'candidate' }))).toBe(false);
  });
});
