import { channelKeys, messageKeys, threadKeys } from './keys';
import { AlertMemory } from './lib/alert_memory';
import type { MessagePages } from './lib/message_cache';
import { countUnread, registerMessagingRealtime, type RealtimeHandler, type UnreadAlertDeps } from './realtime';
import { idsOf, msg, pages, testClient } from './testing/message_fixtures';

/** A registration that delivers events by hand, like the connection would. */
function fakeConnection() {
  const handlers = new Map<string, Set<RealtimeHandler>>();
  return {
    on(event: string, handler: RealtimeHandler) {
      if (!handlers.has(event)) handlers.set(event, new Set());
      handlers.get(event)!.add(handler);
      return () => void handlers.get(event)!.delete(handler);
    },
    deliver(event: string, payload: unknown) {
      for (const handler of handlers.get(event) ?? []) handler(payload);
    },
    count: () => [...handlers.values()].reduce((n, set) => n + set.size, 0),
  };
}

function setUp() {
  const client = testClient();
  client.setQueryData(messageKeys.channel('c1'), pages(['m3', 'm4'], ['m1', 'm2']));
  client.setQueryData(threadKeys.thread('m1'), pages(['r1']));
  client.setQueryData(channelKeys.list('org'), []);
  const connection = fakeConnection();
  const off = registerMessagingRealtime(connection, client);
  return { client, connection, off };
}

const channelIds = (client: ReturnType<typeof testClient>) => idsOf(client.getQueryData<MessagePages>(messageKeys.channel('c1')));
const threadIds = (client: ReturnType<typeof testClient>) => idsOf(client.getQueryData<MessagePages>(threadKeys.thread('m1')));

describe('realtime patches of the message cache', () => {
  it.each<[string, Array<[string, unknown]>, (client: ReturnType<typeof testClient>) => void]>([
    ['a new message joins the newest page', [['message.created', msg('m5')]], (c) => expect(channelIds(c)).toEqual([['m3', 'm4', 'm5'], ['m1', 'm2']])],
    ['a repeated message.created shows once', [['message.created', msg('m5')], ['message.created', msg('m5')]], (c) =>
      expect(channelIds(c)).toEqual([['m3', 'm4', 'm5'], ['m1', 'm2']])],
    ['a message of a channel not loaded changes nothing', [['message.created', msg('x', { channelId: 'c9' })]], (c) =>
      expect(c.getQueryData(messageKeys.channel('c9'))).toBeUndefined()],
    ['a thread reply joins its thread, not the channel', [['message.created', msg('r2', { parentMessageId: 'm1' })]], (c) => {
      expect(threadIds(c)).toEqual([['r1', 'r2']]);
      expect(channelIds(c)).toEqual([['m3', 'm4'], ['m1', 'm2']]);
      expect(c.getQueryState(messageKeys.channel('c1'))!.isInvalidated).toBe(true);
    }],
    ['an edit replaces the message and sets the thread followers', [['message.updated', msg('m1', { content: 'edited', threadParticipantIds: ['u1', 'u2'], updatedAt: '2026-02-01T00:00:00.000Z' })]], (c) => {
      expect(c.getQueryData<MessagePages>(messageKeys.channel('c1'))!.pages[1]!.items[0]!.content).toBe('edited');
      expect(c.getQueryData(threadKeys.participants('m1'))).toEqual({ userIds: ['u1', 'u2'] });
    }],
    ['an edited reply is replaced in its thread too', [['message.updated', msg('r1', { parentMessageId: 'm1', content: 'reply edited', updatedAt: '2026-02-01T00:00:00.000Z' })]], (c) =>
      expect(c.getQueryData<MessagePages>(threadKeys.thread('m1'))!.pages[0]!.items[0]!.content).toBe('reply edited')],
    ['a deletion keeps the place with empty text and invalidates threads', [['message.deleted', { id: 'm2', channelId: 'c1', deletedAt: '2026-02-01T00:00:00.000Z' }]], (c) => {
      const m2 = c.getQueryData<MessagePages>(messageKeys.channel('c1'))!.pages[1]!.items[1]!;
      expect([m2.id, m2.content, m2.deletedAt, m2.attachments]).toEqual(['m2', '', '2026-02-01T00:00:00.000Z', []]);
      expect(c.getQueryState(threadKeys.thread('m1'))!.isInvalidated).toBe(true);
    }],
    ['a deletion of a message not in the cache changes nothing', [['message.deleted', { id: 'zz', channelId: 'c1', deletedAt: 'x' }]], (c) =>
      expect(channelIds(c)).toEqual([['m3', 'm4'], ['m1', 'm2']])],
    ['a reaction update replaces the reactions', [['message.reaction.updated', { id: 'm4', channelId: 'c1', reactions: [{ emoji: '👍', userId: 'u1' }] }]], (c) =>
      expect(c.getQueryData<MessagePages>(messageKeys.channel('c1'))!.pages[0]!.items[1]!.reactions).toEqual([{ emoji: '👍', userId: 'u1' }])],
    ['a malformed payload is ignored', [['message.created', 'nonsense'], ['message.updated', null], ['message.reaction.updated', { id: 'm4', channelId: 'c1' }]], (c) =>
      expect(channelIds(c)).toEqual([['m3', 'm4'], ['m1', 'm2']])],
    ['a channel event invalidates the channel lists', [['channel.members_updated', {}]], (c) =>
      expect(c.getQueryState(channelKeys.list('org'))!.isInvalidated).toBe(true)],
  ])('%s', (_name, events, check) => {
    const { client, connection } = setUp();
    for (const [event, payload] of events) connection.deliver(event, payload);
    check(client);
  });

  it('unregisters every handler', () => {
    const { connection, off } = setUp();
    expect(connection.count()).toBe(8);
    off();
    expect(connection.count()).toBe(0);
  });
});

describe('unread counts and the message sound', () => {
  function alerts(onScreen = false) {
    let now = 10_000;
    const unread: string[] = [];
    const sounds: number[] = [];
    const deps: UnreadAlertDeps = {
      memory: new AlertMemory(),
      ownUserId: () => 'me',
      isChannelOnScreen: (id) => onScreen && id === 'c1',
      incrementChannelUnread: (id) => unread.push(id),
      playNotificationSound: () => sounds.push(now),
      now: () => now,
    };
    return { deps, unread, sounds, advance: (ms: number) => (now += ms) };
  }

  it('never counts or sounds the own messages', () => {
    const a = alerts();
    countUnread(msg('m1', { senderId: 'me', channelId: 'c2' }), a.deps);
    expect([a.unread, a.sounds]).toEqual([[], []]);
  });

  it('counts two messages from others in another channel within a second and sounds once', () => {
    const a = alerts();
    countUnread(msg('m1', { channelId: 'c2' }), a.deps);
    a.advance(500);
    countUnread(msg('m2', { channelId: 'c2' }), a.deps);
    expect(a.unread).toEqual(['c2', 'c2']);
    expect(a.sounds).toHaveLength(1);
    a.advance(1001);
    countUnread(msg('m3', { channelId: 'c2' }), a.deps);
    expect(a.sounds).toHaveLength(2);
  });

  it('counts a message delivered twice once', () => {
    const a = alerts();
    countUnread(msg('m1', { channelId: 'c2' }), a.deps);
    a.advance(5000);
    countUnread(msg('m1', { channelId: 'c2' }), a.deps);
    expect([a.unread, a.sounds.length]).toEqual([['c2'], 1]);
  });

  it('leaves the channel on screen alone', () => {
    const a = alerts(true);
    countUnread(msg('m1', { channelId: 'c1' }), a.deps);
    expect([a.unread, a.sounds]).toEqual([[], []]);
  });

  it('counts through the registration when alerts are given', () => {
    const a = alerts();
    const client = testClient();
    const connection = fakeConnection();
    registerMessagingRealtime(connection, client, a.deps);
    connection.deliver('message.created', msg('m9', { channelId: 'c3' }));
    expect(a.unread).toEqual(['c3']);
  });

  it('forgets the oldest ids beyond a thousand', () => {
    const memory = new AlertMemory();
    for (let i = 0; i < 1001; i++) memory.firstSighting(`m${i}`);
    expect([memory.seen.size, memory.seen.has('m0'), memory.seen.has('m1000')]).toEqual([1000, false, true]);
  });
});
