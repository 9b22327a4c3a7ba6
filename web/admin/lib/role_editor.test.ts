import { describe, expect, it } from 'vitest';
import type { Role } from '../types';
import { canEditRole, catalogueGroups, privilegedMembers, editorStateOf, groupRoles, roleSummary, roleTitle, roleWriteBody } from './role_editor';

const role = (over: Partial<Role>): Role => ({
  id: 'r', name: 'x', description: null, roleCategory: 'administrative', isDefault: false, isSystem: false, mfaRequired: false, rolePermissions: [], roleScopes: [], ...over,
});

describe('roles card', () => {
  it('groups by category, showing only groups with roles, restricted last', () => {
    const groups = groupRoles([role({ id: 'a', roleCategory: 'member' }), role({ id: 'b' }), role({ id: 'c', roleCategory: 'guest' })]);
    expect(groups.map((g) => [g.title, g.roles.map((r) => r.id)])).toEqual([
      ['Administrative Roles', ['b']],
      ['Restricted Roles', ['a', 'c']],
    ]);
  });

  it.each([
    [12, 1, '12 permissions · 1 scope'],
    [3, 2, '3 permissions · 2 scopes'],
    [0, 0, '0 permissions'],
  ])('%i permissions and %i scopes read "%s"', (p, s, text) => {
    const r = role({ rolePermissions: Array.from({ length: p }, (_, i) => ({ permissionId: `p${i}` })), roleScopes: Array.from({ length: s }, () => ({ module: 'hrms', scope: 'own' })) });
    expect(roleSummary(r)).toBe(text);
  });

  it.each([
    ['a custom administrative role', role({}), true],
    ['a system administrative role', role({ isSystem: true }), false],
    ['a custom role of category member', role({ roleCategory: 'member' }), false],
  ])('%s can be edited: %s', (_case, r, editable) => {
    expect(canEditRole(r)).toBe(editable);
  });

  it('titles a role with blanks for underscores and a capital', () => {
    expect(roleTitle('content_editor')).toBe('Content editor');
  });
});

describe('role editor', () => {
  it('drops a scope row without a module and trims the rest', () => {
    const state = { ...editorStateOf(null), name: '  content_editor ', description: ' x ', scopes: [{ module: '  ', scope: 'own' }, { module: ' hrms ', scope: 'team' }] };
    expect(roleWriteBody(state)).toEqual({ name: 'content_editor', description: 'x', roleCategory: 'administrative', permissionIds: [], scopes: [{ module: 'hrms', scope: 'team' }], mfaRequired: false });
  });

  it('opens a role with its permissions, scopes and two-factor flag', () => {
    const state = editorStateOf(role({ name: 'lead', roleCategory: 'managerial', mfaRequired: true, rolePermissions: [{ permissionId: 'a.b.c' }], roleScopes: [{ module: 'hrms', scope: 'team' }] }));
    expect({ ...state, permissionIds: [...state.permissionIds] }).toEqual({
      name: 'lead', description: '', roleCategory: 'managerial', permissionIds: ['a.b.c'], scopes: [{ module: 'hrms', scope: 'team' }], mfaRequired: true,
    });
  });

  it('groups the catalogue by module, sorted, and labels a whole-module permission by its action', () => {
    const groups = catalogueGroups([
      { id: '2', module: 'hrms', resource: '*', action: 'access' },
      { id: '1', module: 'admin', resource: 'user', action: 'manage' },
      { id: '3', module: 'hrms', resource: 'leave', action: 'apply' },
    ]);
    expect(groups.map((g) => [g.title, g.permissions.map((p) => p.label)])).toEqual([
      ['ADMIN', ['user.manage']],
      ['HRMS', ['access', 'leave.apply']],
    ]);
  });
});

describe('access review', () => {
  it('lists the members whose role holds any permission of the admin module', () => {
    const catalogue = [
      { id: 'admin.user.manage', module: 'admin', resource: 'user', action: 'manage' },
      { id: 'hrms.access', module: 'hrms', resource: '*', action: 'access' },
    ];
    const roles = [role({ id: 'boss', rolePermissions: [{ permissionId: 'admin.user.manage' }] }), role({ id: 'hr', rolePermissions: [{ permissionId: 'hrms.access' }] })];
    const members = [{ id: 'm1', role: { id: 'boss' } }, { id: 'm2', role: { id: 'hr' } }, { id: 'm3', role: { id: 'gone' } }];
    expect(privilegedMembers(members, roles, catalogue).map((m) => m.id)).toEqual(['m1']);
  });
});
