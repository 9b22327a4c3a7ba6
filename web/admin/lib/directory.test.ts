import { describe, expect, it } from 'vitest';
import type { Invitation, Member, Role } from '../types';
import { buildDirectoryRows, directoryTiles, filterDirectory, NO_FILTER, onLeaveToday, rowActions, type DirectorySources } from './directory';

const DAY = 86_400_000;
const NOW = Date.parse('2026-12-18T10:00:00Z');

const role = (id: string, name: string, roleCategory: Role['roleCategory'] = 'member'): Role => ({
  id, name, roleCategory, description: null, isDefault: false, isSystem: true, mfaRequired: false, rolePermissions: [], roleScopes: [],
});
const ROLES = [role('r-owner', 'owner', 'administrative'), role('r-member', 'Member'), role('r-guest', 'Guest', 'guest'), role('r-mgr', 'team_lead', 'managerial')];
const member = (userId: string, roleId = 'r-member', joinedDaysAgo = 100): Member => {
  const r = ROLES.find((x) => x.id === roleId)!;
  return { id: `ms-${userId}`, userId, role: { id: r.id, name: r.name, roleCategory: r.roleCategory }, createdAt: new Date(NOW - joinedDaysAgo * DAY).toISOString() };
};
const invitation = (id: string, email: string, over: Partial<Invitation> = {}): Invitation => ({
  id, email, roleId: 'r-member', status: 'pending', acceptUrl: `zentrova-one://invite/accept?token=${id}`, expiresAt: '', createdAt: '', ...over,
});
const sources = (over: Partial<DirectorySources>): DirectorySources => ({
  members: [], users: [], roles: ROLES, invitations: [], employees: [], assets: [], leaves: [], ...over,
});

describe('directory status', () => {
  it.each([
    ['offboarding beats an inactive account and a pending invitation', { status: 'active', offboardingCases: [{ status: 'open' }] }, false, true, 'terminated'],
    ['a terminated record', { status: 'terminated' }, true, false, 'terminated'],
    ['a pending invitation beats an inactive account', { status: 'active' }, false, true, 'invited'],
    ['an inactive account', { status: 'active' }, false, false, 'inactive'],
    ['nothing else', { status: 'active' }, true, false, 'active'],
  ] as const)('%s', (_case, employee, active, invited, status) => {
    const rows = buildDirectoryRows(
      sources({
        members: [member('u1')],
        users: [{ id: 'u1', email: 'ann@acme.test', firstName: 'Ann', active }],
        employees: [{ id: 'e1', userId: 'u1', ...employee }],
        invitations: invited ? [invitation('i1', 'ann@acme.test')] : [],
      }),
      null,
      NOW,
    );
    expect(rows.map((r) => [r.kind, r.status])).toEqual([['member', status]]);
  });

  it('matches an invitation by e-mail in another letter case and makes no invitation row of it', () => {
    const rows = buildDirectoryRows(
      sources({
        members: [member('u1')],
        users: [{ id: 'u1', email: 'Ann.Lee@Acme.test', firstName: 'Ann' }],
        invitations: [invitation('i1', 'ann.lee@acme.test'), invitation('i2', 'zed@acme.test', { roleId: 'r-guest' }), invitation('i3', 'old@acme.test', { status: 'revoked' })],
      }),
      null,
      NOW,
    );
    expect(rows.map((r) => [r.key, r.status, r.roleName, r.external])).toEqual([
      ['m:ms-u1', 'invited', 'Member', false],
      ['i:i2', 'invited', 'Guest', true],
    ]);
  });

  // A leave from today to today counts for the whole of the viewer's day, in the viewer's zone.
  it.each([
    ['Asia/Kolkata', '2026-12-18T19:00:00Z', '2026-12-19', true], // 00:30 on the 19th in Kolkata, 19:00 on the 18th in UTC
    ['Asia/Kolkata', '2026-12-19T18:00:00Z', '2026-12-19', true], // 23:30 on the 19th in Kolkata
    ['Asia/Kolkata', '2026-12-18T17:00:00Z', '2026-12-19', false], // 22:30 on the 18th in Kolkata
    ['UTC', '2026-12-19T00:30:00Z', '2026-12-19', true],
    ['UTC', '2026-12-19T23:30:00Z', '2026-12-19', true],
    ['UTC', '2026-12-20T00:30:00Z', '2026-12-19', false], // ended yesterday
  ])('in %s at %s a leave on %s covers today: %s', (zone, at, day, covered) => {
    expect(onLeaveToday({ startDate: day, endDate: day, status: 'approved' }, Date.parse(at), zone)).toBe(covered);
  });

  it('marks a member on approved leave today, and ignores a leave with unreadable dates', () => {
    const build = (leave: { startDate: string; endDate: string }) =>
      buildDirectoryRows(
        sources({ members: [member('u1')], users: [{ id: 'u1', email: 'a@x.test' }], employees: [{ id: 'e1', userId: 'u1' }], leaves: [{ employeeId: 'e1', status: 'approved', ...leave }] }),
        null,
        NOW,
        'UTC',
      )[0]?.status;
    expect(build({ startDate: '2026-12-18', endDate: '2026-12-18' })).toBe('on_leave');
    expect(build({ startDate: 'soon', endDate: '2026-12-18' })).toBe('active');
  });

  it.each([
    [29, true],
    [31, false],
  ])('a member who joined %i days ago is a new joiner: %s', (days, recent) => {
    const rows = buildDirectoryRows(sources({ members: [member('u1', 'r-member', days)] }), null, NOW);
    expect(rows[0]?.recent).toBe(recent);
    expect(directoryTiles(rows).recent).toBe(recent ? 1 : 0);
  });
});

describe('row menu', () => {
  const rows = buildDirectoryRows(
    sources({
      members: [member('owner', 'r-owner'), member('me', 'r-mgr'), member('other')],
      users: [{ id: 'owner', email: 'o@x.test', firstName: 'Olga' }, { id: 'me', email: 'me@x.test', firstName: 'Me' }, { id: 'other', email: 'b@x.test', firstName: 'Bo' }],
      invitations: [invitation('i1', 'new@x.test', { acceptUrl: null })],
    }),
    'me',
    NOW,
  );
  const row = (name: string) => rows.find((r) => r.name === name)!;
  const admin = { manageUsers: true, assignAssets: true };

  it.each([
    ['the owner row, as an administrator', 'Olga', admin, ['view', 'message', 'assignAsset']],
    ['the own row, as an administrator', 'Me', admin, ['view', 'assignAsset', 'changeRole']],
    ["another member's row, as an administrator", 'Bo', admin, ['view', 'message', 'assignAsset', 'changeRole', 'removeMember']],
    ["another member's row, as a member", 'Bo', { manageUsers: false, assignAssets: false }, ['view', 'message']],
    ['an invitation without a link, as an administrator', 'new@x.test', admin, ['view', 'resendInvite', 'revokeInvite']],
  ])('%s', (_case, name, rights, actions) => {
    expect(rowActions(row(name), rights)).toEqual(actions);
  });

  it('the owner shows as "super admin"', () => {
    expect(row('Olga').roleName).toBe('super admin');
  });

  it('filters by tab, role and status together', () => {
    expect(filterDirectory(rows, { ...NO_FILTER, tab: 'invited' }).map((r) => r.name)).toEqual(['new@x.test']);
    expect(filterDirectory(rows, { ...NO_FILTER, roleId: 'r-mgr' }).map((r) => r.name)).toEqual(['Me']);
    expect(filterDirectory(rows, { ...NO_FILTER, status: 'active', roleId: 'r-owner' }).map((r) => r.name)).toEqual(['Olga']);
  });
});
