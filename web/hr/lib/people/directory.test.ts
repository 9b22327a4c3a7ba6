import { describe, expect, it } from 'vitest';
import type { Employee } from '../../types';
import { cardActions, DEFAULT_PAGE_FILTER, directoryTabRows, directoryTiles, draftRows, pageRows, prepareDrafts, prepareEmployees, shownStatus, withinJoined, type PageFilter } from './directory';

const NOW = Date.parse('2026-12-18T12:00:00Z');
const daysAgo = (n: number) => new Date(NOW - n * 86_400_000).toISOString().slice(0, 10);

describe('shown status', () => {
  it.each([
    ['active', [], 'active'],
    ['inactive', [], 'inactive'],
    ['terminated', [], 'terminated'],
    ['active', ['in_progress'], 'terminated'],
    ['inactive', ['initiated'], 'terminated'],
    ['active', ['completed', 'cancelled'], 'active'],
  ])('%s with cases %j shows %s', (status, cases, want) => {
    expect(shownStatus({ status, offboardingCases: cases.map((c) => ({ status: c })) })).toBe(want);
  });
});

describe('draft rows', () => {
  const member = (id: string, userId: string, roleCategory: string, name = 'member') => ({ id, userId, role: { name, roleCategory }, createdAt: '2026-12-01T00:00:00Z' });
  const users = [
    { id: 'u1', email: 'ana@acme.test', firstName: 'Ana', lastName: 'Ray' },
    { id: 'u2', email: 'bo.lee@acme.test', firstName: '', lastName: null },
    { id: 'u3', email: 'gus@acme.test' },
    { id: 'u4', email: 'erin@acme.test' },
    { id: 'u5', email: 'linked@acme.test' },
  ];
  const rows = draftRows(
    [member('m1', 'u1', 'member', 'team_lead'), member('m2', 'u2', 'member'), member('m3', 'u3', 'guest'), member('m4', 'u4', 'external'), member('m5', 'u5', 'administrative'), member('m6', 'u6', 'member')],
    [{ userId: 'u5' }],
    users,
  );
  it('leaves out guests, externals and members already linked', () => expect(rows.map((r) => r.id)).toEqual(['m1', 'm2', 'm6']));
  it('names from the user, else the e-mail local part, else Unknown', () =>
    expect(rows.map((r) => [r.firstName, r.lastName, r.workEmail])).toEqual([['Ana', 'Ray', 'ana@acme.test'], ['bo.lee', '', 'bo.lee@acme.test'], ['Unknown', '', null]]));
  it('carries the membership and role', () => expect(rows[0]).toMatchObject({ isDraft: true, membershipId: 'm1', userId: 'u1', roleName: 'team_lead' }));
});

const emp = (id: string, fields: Partial<Employee>): Employee => ({ id, firstName: id, lastName: 'X', status: 'active', ...fields });
const employees = [
  emp('ana', { lastName: 'Zed', joiningDate: daysAgo(3), designation: { title: 'Engineer' }, workEmail: 'ana@acme.test', employeeNumber: 'E-7' }),
  emp('bob', { lastName: 'Young', joiningDate: daysAgo(40), status: 'inactive', designation: { title: 'Analyst' } }),
  emp('cy', { lastName: 'Adams', joiningDate: null, createdAt: daysAgo(2), offboardingCases: [{ status: 'in_progress' }] }),
  emp('dee', { lastName: 'Brown', joiningDate: daysAgo(100), designation: { title: 'Engineer' } }),
];
const drafts = draftRows([{ id: 'm9', userId: 'u9', role: { name: 'member', roleCategory: 'member' }, createdAt: new Date(NOW - 5 * 86_400_000).toISOString() }], [], [{ id: 'u9', email: 'nia@acme.test', firstName: 'Nia' }]);

describe('employees page rows', () => {
  const rows = (f: Partial<PageFilter>) => pageRows(prepareEmployees(employees), prepareDrafts(drafts), { ...DEFAULT_PAGE_FILTER, ...f }, NOW).map((r) => r.id);
  it.each<[string, Partial<PageFilter>, string[]]>([
    ['name A–Z by last then first, drafts after', {}, ['cy', 'dee', 'bob', 'ana', 'm9']],
    ['name Z–A', { sort: 'name-desc' }, ['ana', 'bob', 'dee', 'cy', 'm9']],
    ['newest joiners, a missing date counting as 0', { sort: 'newest' }, ['ana', 'bob', 'dee', 'cy', 'm9']],
    ['oldest joiners', { sort: 'oldest' }, ['cy', 'dee', 'bob', 'ana', 'm9']],
    ['inactive: no drafts, shown status', { status: 'inactive' }, ['bob']],
    ['active leaves out the terminated by offboarding', { status: 'active' }, ['dee', 'ana']],
    ['a designation hides the drafts', { designation: 'Engineer' }, ['dee', 'ana']],
    ['last 7 days: joining date, else creation; drafts by creation', { joined: '7' }, ['cy', 'ana', 'm9']],
    ['last 30 days', { joined: '30' }, ['cy', 'ana', 'm9']],
    ['last 90 days', { joined: '90' }, ['cy', 'bob', 'ana', 'm9']],
    ['search by name narrows drafts too', { search: ' NI ' }, ['m9']],
  ])('%s', (_name, filter, want) => expect(rows(filter)).toEqual(want));

  it('a record without a date passes only all time', () => {
    expect(withinJoined(null, 'all', NOW)).toBe(true);
    expect(withinJoined(undefined, '90', NOW)).toBe(false);
  });
});

describe('directory tab rows', () => {
  it('matches employees by e-mail and number, drafts by name and e-mail', () => {
    const byNumber = directoryTabRows(employees, drafts, 'e-7');
    expect(byNumber.employees.map((e) => e.id)).toEqual(['ana']);
    expect(directoryTabRows(employees, drafts, 'nia@').drafts).toHaveLength(1);
  });
});

describe('tiles', () => {
  it('counts by shown status with the drafts among total, active and new joiners', () => {
    expect(directoryTiles(employees, drafts, NOW)).toEqual({ total: 5, active: 3, inactive: 1, newJoiners: 2 });
  });
});

describe('card actions', () => {
  const can = { edit: true, remove: true };
  it.each<[string, Employee, Array<[string, { active?: boolean; mustChangePassword?: boolean }]>, object]>([
    ['no user: invite, no deactivate', emp('a', {}), [], { invite: 'Invite', deactivate: false, activate: null, terminate: true }],
    ['user awaiting a new password: resend', emp('a', { userId: 'u' }), [['u', { active: true, mustChangePassword: true }]], { invite: 'Resend invite', deactivate: false }],
    ['signed-in user: deactivate', emp('a', { userId: 'u' }), [['u', { active: true }]], { invite: null, deactivate: true }],
    ['open offboarding: shows terminated, no terminate, no deactivate', emp('a', { userId: 'u', offboardingCases: [{ status: 'in_progress' }] }), [['u', { active: true }]], { deactivate: false, terminate: false, activate: null }],
    ['terminated without cases: reactivate', emp('a', { status: 'terminated' }), [], { activate: 'Reactivate', invite: null }],
    ['inactive: activate', emp('a', { status: 'inactive' }), [], { activate: 'Activate' }],
  ])('%s', (_n, employee, users, want) => {
    expect(cardActions(employee, new Map(users.map(([id, u]) => [id, { id, ...u }])), can)).toMatchObject(want);
  });
  it('offers nothing without the rights', () => expect(cardActions(emp('a', {}), new Map(), { edit: false, remove: false })).toMatchObject({ invite: null, deactivate: false, activate: null, terminate: false }));
});
