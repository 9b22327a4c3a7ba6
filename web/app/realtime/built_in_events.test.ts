import { handleBuiltInEvent, SERVER_EVENTS } from './built_in_events';
import { eventContext, pages } from './test_fixtures';

const m = (id: string, extra: Record<string, unknown> = {}) => ({ id, channelId: 'c1', senderId: 'other', content: id, ...extra });

describe('events that patch the cache', () => {
  it.each(['message.created', 'message.updated', 'message.deleted', 'message.reaction.updated', 'channel.updated'])(
    "leaves %s to the features' handlers: no cached list is patched or refreshed",
    (event) => {
      const { ctx, client } = eventContext();
      const conversation = pages([m('m1')]);
      client.setQueryData(['messages', 'c1'], conversation);
      const invalidate = vi.spyOn(client, 'invalidateQueries');
      const set = vi.spyOn(client, 'setQueryData');
      handleBuiltInEvent(ctx, event, { ...m('m2'), reactions: [], deletedAt: 'x' });
      expect([invalidate.mock.calls.length, set.mock.calls.length, client.getQueryData(['messages', 'c1'])]).toEqual([0, 0, conversation]);
    },
  );
});

describe('events that mark data stale', () => {
  it.each([
    ['ai.action.requested', {}, [['ai-pending-actions']]],
    ['user.updated', { userId: 'someone' }, [['users'], ['me']]],
  ])('%s %j invalidates %j', (event, payload, keys) => {
    const { ctx, client } = eventContext();
    const spy = vi.spyOn(client, 'invalidateQueries');
    handleBuiltInEvent(ctx, event, payload);
    expect(spy.mock.calls.map(([filters]) => filters?.queryKey)).toEqual(keys);
  });
});

describe('unread counts and the message sound', () => {
  it.each([
    ['from someone else in another channel', m('a'), false, ['c1'], 1],
    ['from the member themself', m('a', { senderId: 'me' }), false, [], 0],
    ['for the channel on screen', m('a'), true, [], 0],
    ['without an id', { channelId: 'c1', senderId: 'x' }, false, [], 0],
  ])('a message %s', (_name, payload, onScreen, unread, sounds) => {
    const { ctx, effects } = eventContext({ channelOnScreen: () => onScreen });
    handleBuiltInEvent(ctx, 'message.created', payload);
    expect([effects.unread, effects.sounds]).toEqual([unread, sounds]);
  });

  it('counts a message delivered twice once, and two messages 500 ms apart sound once', () => {
    const { ctx, effects, advance } = eventContext();
    handleBuiltInEvent(ctx, 'message.created', m('a'));
    handleBuiltInEvent(ctx, 'message.created', m('a'));
    advance(500);
    handleBuiltInEvent(ctx, 'message.created', m('b'));
    expect([effects.unread, effects.sounds]).toEqual([['c1', 'c1'], 1]);
    advance(1001);
    handleBuiltInEvent(ctx, 'message.created', m('c'));
    expect(effects.sounds).toBe(2);
  });
});

describe('the own account changing elsewhere', () => {
  it.each([
    ['deactivated', { userId: 'me', active: false }, 1],
    ['all sessions revoked, this one kept', { userId: 'me', allSessionsRevoked: true, keptSessionId: 's-me' }, 0],
    ['all sessions revoked, another kept', { userId: 'me', allSessionsRevoked: true, keptSessionId: 's-other' }, 1],
    ['all sessions revoked, none kept', { userId: 'me', allSessionsRevoked: true }, 1],
    ['someone else deactivated', { userId: 'other', active: false }, 0],
  ])('%s signs out %i times', (_name, payload, signOuts) => {
    const { ctx, effects } = eventContext();
    handleBuiltInEvent(ctx, 'user.updated', payload);
    expect(effects.signedOut).toBe(signOuts);
  });
});

it('stores presence received for the organisation; an unknown status counts as offline', () => {
  const { ctx, effects } = eventContext();
  handleBuiltInEvent(ctx, 'presence', { room: 'organisation:o1', userId: 'u1', status: 'away' });
  handleBuiltInEvent(ctx, 'presence', { room: 'organisation:o1', userId: 'u2', status: 'sleeping' });
  handleBuiltInEvent(ctx, 'presence', { room: 'channel:c1', userId: 'u3', status: 'online' });
  expect(effects.presence).toEqual([
    ['u1', 'away', 'o1', 1_000_000],
    ['u2', 'offline', 'o1', 1_000_000],
  ]);
});

// The fourteen events of the project rooms are the projects feature's own handlers.
it('subscribes to the 32 server events', () => {
  expect(new Set(SERVER_EVENTS).size).toBe(32);
});
