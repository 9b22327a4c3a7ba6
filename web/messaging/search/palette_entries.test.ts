import { channelEntries, directChannelWith, memberEntries } from './palette_entries';

describe('messaging palette entries', () => {
  it('names channels and direct conversations', () => {
    const entries = channelEntries(
      [{ id: 'c1', name: 'general', type: 'public' }, { id: 'd1', name: '', type: 'direct' }],
      () => 'Mona Manager',
    );
    expect(entries).toEqual([
      { id: 'c1', type: 'Channel', title: '#general', subtitle: 'Workspace channel', view: 'channel', params: { channelId: 'c1' } },
      { id: 'd1', type: 'Message', title: 'Mona Manager', subtitle: 'Direct message', view: 'dm', params: { channelId: 'd1' } },
    ]);
  });

  it.each([
    ['the one-to-one conversation', 'u1', 'd1'],
    ['no group conversation for a member of it', 'u3', undefined],
    ['nothing for a stranger', 'u9', undefined],
  ])('finds %s', (_case, userId, found) => {
    const channels = [
      { id: 'c1', type: 'public', members: [{ userId: 'me' }, { userId: 'u1' }] },
      { id: 'g1', type: 'direct', members: [{ userId: 'me' }, { userId: 'u1' }, { userId: 'u3' }] },
      { id: 'd1', type: 'direct', members: [{ userId: 'me' }, { userId: 'u1' }] },
    ];
    expect(directChannelWith(channels, 'me', userId)?.id).toBe(found);
  });

  it('lists members keyed as the server keys its users, opening a conversation through their user id', () => {
    expect(memberEntries([{ userId: 'u1', name: 'Mona Manager', roleName: 'Manager' }])).toEqual([
      { id: 'u1', type: 'Member', title: 'Mona Manager', subtitle: 'Manager', view: 'members', userId: 'u1', sourceKey: 'user:u1' },
    ]);
  });
});
