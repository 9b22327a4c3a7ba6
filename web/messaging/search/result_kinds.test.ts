import { CHANNEL_RESULT_KINDS, MEMBER_RESULT_KINDS } from './search_sources';

const KINDS = { ...CHANNEL_RESULT_KINDS, ...MEMBER_RESULT_KINDS };

describe("messaging's kinds of server search results", () => {
  it.each([
    [{ resourceType: 'message', resourceId: 'm1', metadata: { channelId: 'c9' } }, 'Message', { view: 'channel', params: { channelId: 'c9' } }],
    [{ resourceType: 'message', resourceId: 'm1' }, 'Message', { view: 'channel', params: { channelId: 'm1' } }],
    [{ resourceType: 'channel', resourceId: 'c1' }, 'Channel', { view: 'channel', params: { channelId: 'c1' } }],
    [{ resourceType: 'user', resourceId: 'u1' }, 'Member', { view: 'members', userId: 'u1' }],
  ])('%o is a %s opening %o', (partial, label, target) => {
    const kind = KINDS[partial.resourceType]!;
    expect(kind.label).toBe(label);
    expect(kind.entry({ id: 'r', ...partial })).toEqual(target);
  });
});
