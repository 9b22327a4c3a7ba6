import type { Channel, ChannelRole } from '../../types';
import { channelAbilities, CHANNEL_PERMISSIONS as P } from './channel_abilities';

function channel(type: Channel['type'], role: ChannelRole | null): Channel {
  return {
    id: 'c1', name: 'general', type, workspaceId: null, createdBy: 'u0', createdAt: '', updatedAt: '',
    members: role ? [{ id: 'cm1', userId: 'u1', role }] : [],
  };
}
const holding = (...permissions: string[]) => (permission: string) => permissions.includes(permission);

describe('channel abilities', () => {
  it.each([
    ['a moderator with delete may delete any message', holding(P.delete), 'public', 'moderator', { deleteOwn: true, deleteAny: true }],
    ['a member with delete only their own', holding(P.delete), 'public', 'member', { deleteOwn: true, deleteAny: false }],
    ['manage needs the permission and a leading role', holding(P.manage), 'public', 'member', { manage: false }],
    ['an owner with manage may manage', holding(P.manage), 'public', 'owner', { manage: true }],
    ['delete channel needs the owner role', holding(P.deleteChannel), 'public', 'moderator', { deleteChannel: false }],
    ['without send the composer is disabled', holding(), 'public', 'member', { send: false }],
  ] as const)('%s', (_name, can, type, role, want) => {
    expect(channelAbilities(can, channel(type, role), 'u1')).toMatchObject(want);
  });

  it.each([
    ['public, view only', 'public', holding(P.view), 'member', true],
    ['private, view only', 'private', holding(P.view), 'member', false],
    ['private, view and manage as a member', 'private', holding(P.view, P.manage), 'member', false],
    ['private, manage as moderator', 'private', holding(P.manage), 'moderator', true],
  ] as const)('"Add Participants" on a %s channel: %s', (_name, type, can, role, want) => {
    expect(channelAbilities(can, channel(type, role), 'u1').addParticipants).toBe(want);
  });
});
