import type { PermissionUser } from '@zentrova-one/authorization';
import { channelMemberIds, createReady, quickActionsFor, type CreateForm } from './create_form';

const form = (patch: Partial<CreateForm>): CreateForm => ({ name: '', private: false, memberIds: [], ...patch });
const user = (permissions: string[]): PermissionUser => ({
  id: 'u', organisationId: 'o', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});

describe('create form', () => {
  it.each([
    ['channel', form({ name: 'design' }), true],
    ['channel', form({ name: '   ' }), false],
    ['channel', form({ name: 'x'.repeat(81) }), false],
    ['channel', form({ name: 'ops', private: true, memberIds: [] }), true],
    ['direct', form({ memberIds: ['u1'] }), true],
    ['direct', form({ name: 'ignored' }), false],
    ['project', form({ name: 'Launch', memberIds: [] }), true],
    ['project', form({}), false],
  ] as const)('%s with %j is ready: %s', (kind, f, ready) => {
    expect(createReady(kind, f)).toBe(ready);
  });

  it('sends chosen members only with a private channel', () => {
    expect(channelMemberIds(form({ private: false, memberIds: ['a'] }))).toEqual([]);
    expect(channelMemberIds(form({ private: true, memberIds: ['a', 'b'] }))).toEqual(['a', 'b']);
  });

  const ALL = new Set(['direct', 'channel', 'project', 'canvas'] as const);
  it.each([
    ['a member', ['collaboration.message.*', 'collaboration.channel.create'], ['New message', 'Create channel']],
    ['an administrator', ['collaboration.*'], ['New message', 'Create channel', 'Create project', 'New canvas']],
    ['a guest', ['collaboration.message.view'], []],
    ['an external collaborator', ['collaboration.message.send'], ['New message']],
  ])('offers %s the quick actions it may take', (_who, permissions, labels) => {
    expect(quickActionsFor(user(permissions), ALL).map((a) => a.label)).toEqual(labels);
  });

  it('offers no quick action whose dialog is not built', () => {
    expect(quickActionsFor(user(['*']), new Set(['channel'])).map((a) => a.kind)).toEqual(['channel']);
  });
});
