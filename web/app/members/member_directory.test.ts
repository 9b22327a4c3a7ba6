import type { Member } from './directory_records';
import { filterMemberOptions, isExternalRoleName } from './member_option';
import { memberOptions } from './member_directory';

const member = (userId: string, name: string, roleCategory: Member['role']['roleCategory'] = 'member', isGuest = false): Member => ({
  id: `m-${userId}`, userId, role: { id: `r-${name}`, name, roleCategory }, isGuest, createdAt: '2026-01-01T00:00:00Z',
});

describe('member directory', () => {
  const users = {
    u1: { id: 'u1', email: 'mona@acme.test', firstName: 'Mona', lastName: 'Manager' },
    u2: { id: 'u2', email: 'erin@acme.test', firstName: 'Erin', lastName: null },
    me: { id: 'me', email: 'me@acme.test', firstName: 'Me', lastName: null },
  };

  it('leaves out the member and duplicates, names by user, orders by name', () => {
    const options = memberOptions(
      [member('u1', 'team_lead'), member('me', 'Owner'), member('u2', 'External collaborator', 'external'), member('u1', 'team_lead'), member('u9', 'Member')],
      users,
      'me',
    );
    expect(options).toEqual([
      { userId: 'u2', name: 'Erin', email: 'erin@acme.test', roleName: 'External collaborator', external: true },
      { userId: 'u9', name: 'Member', email: '', roleName: 'Member', external: false },
      { userId: 'u1', name: 'Mona Manager', email: 'mona@acme.test', roleName: 'team lead', external: false },
    ]);
  });

  it.each([
    ['Client contact', true],
    ['EXTERNAL reviewer', true],
    ['Member', false],
    ['', false],
    [null, false],
  ] as const)('role name %j is external: %s', (name, external) => {
    expect(isExternalRoleName(name)).toBe(external);
  });

  it('marks guests as external whatever their role name', () => {
    expect(memberOptions([member('u1', 'Visitor', 'guest', true)], users, 'me')[0]?.external).toBe(true);
  });

  it.each([
    ['', ['Erin', 'Mona Manager']],
    ['MONA', ['Mona Manager']],
    ['erin@', ['Erin']],
    ['team lead', ['Mona Manager']],
    ['nobody', []],
  ])('filters by %j', (query, names) => {
    const options = memberOptions([member('u1', 'team_lead'), member('u2', 'Member')], users, 'me');
    expect(filterMemberOptions(options, query).map((o) => o.name)).toEqual(names);
  });
});
