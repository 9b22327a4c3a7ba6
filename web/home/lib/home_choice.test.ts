import type { PermissionUser, RoleCategory } from '@zentrova-one/authorization';
import { chooseHome } from './home_choice';

const user = (roleCategory: RoleCategory, roleName: string, permissions: string[], isSuperAdmin = false): PermissionUser => ({
  id: 'u1',
  organisationId: 'o1',
  permissions,
  dataScopes: [],
  isSuperAdmin,
  roleName,
  roleCategory,
});

describe('the home dispatcher', () => {
  it.each<[string, PermissionUser | null, string]>([
    ['an owner holding everything', user('administrative', 'Owner', ['*']), 'admin'],
    ['a super administrator', user('member', 'Member', [], true), 'admin'],
    ['an administrator', user('administrative', 'Administrator', ['admin.*', 'hrms.*']), 'admin'],
    ['an administrative HR Manager', user('administrative', 'HR Manager', ['hrms.*']), 'hr'],
    ['a member who may create employees', user('member', 'People Ops', ['hrms.employee.create']), 'hr'],
    ['a member who edits designations', user('member', 'Ops', ['hrms.designation.edit']), 'hr'],
    ['a Talent Recruiter', user('member', 'Talent Recruiter', ['interview.job.view']), 'recruiter'],
    ['a manager holding an interview permission', user('managerial', 'Manager', ['interview.access']), 'recruiter'],
    ['a plain member', user('member', 'Member', ['dashboard.view']), 'member'],
    ['a managerial member without interviews', user('managerial', 'Lead', ['collaboration.*']), 'member'],
    ['a guest', user('guest', 'Guest', ['collaboration.access']), 'widgets'],
    ['an external member', user('external', 'External collaborator', ['collaboration.access']), 'widgets'],
    ['a candidate holding an interview permission', user('candidate', 'Candidate', ['interview.access']), 'widgets'],
    ['nobody signed in', null, 'widgets'],
  ])('%s gets %#', (_name, who, want) => expect(chooseHome(who)).toBe(want));
});
