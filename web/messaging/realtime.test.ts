import { RealtimeConnection, registerRealtimeHandlers, type RealtimeSocket } from '../app/realtime';
import type { ConnectionEnvironment } from '../app/realtime';
import { unreadEffects } from '../app/realtime';
import { useAppStore } from '../app/navigation';
import { channelKeys, messageKeys, threadKeys } from './keys';
import type { MessagePages } from './lib/message_cache';
import { messagingRealtimeHandlers } from './realtime';
import { idsOf, msg, pages, testClient } from './testing/message_fixtures';

/**
 * Messaging's handlers as the app runs them: registered with the foundation,
 * driven by the real connection's event handling, patching the keys that
 * messaging's own hooks read.
 */

const quietSocket: RealtimeSocket = { connected: false, active: false, io: { on: () => {} }, on: () => {}, emit: () => {}, connect: () => {}, disconnect: () => {} };

function setUp(overrides: Partial<ConnectionEnvironment> = {}) {
  const client = testClient();
  client.setQueryData(messageKeys.channel('c1'), pages(['m3', 'm4'], ['m1', 'm2']));
  client.setQueryData(threadKeys.thread('m1'), pages(['r1']));
  client.setQueryData(channelKeys.list('org'), []);
  let now = 10_000;
  const unread: string[] = [];
  const sounds: number[] = [];
  const nothing = () => {};
  const connection = new RealtimeConnection({
    organisationId: 'org', client, url: 'http://test', auth: async () => ({}), identity: async () => ({ sub: 'me', sid: 's' }),
    refreshToken: async () => null, getMe: async () => null, signOut: nothing, setConnection: nothing, setPendingCount: nothing,
    channelOnScreen: () => false, incrementChannelUnread: (id) => unread.push(id), setUserPresence: nothing,
    playNotificationSound: () => sounds.push(now), isBrowserOnline: () => true, onNotification: nothing, onConnectedChange: nothing,
    onOutgoingCall: nothing, createSocket: () => quietSocket,
    clock: { now: () => now, sleep: async () => {}, setTimer: () => null, clearTimer: nothing },
    ...overrides,
  });
  return { client, connection, unread, sounds, advance: (ms: number) => (now += ms) };
}

let off: () => void = () => {};
beforeEach(() => {
  off = registerRealtimeHandlers(messagingRealtimeHandlers);
});
afterEach(() => off());

const channelIds = (client: ReturnType<typeof testClient>) => idsOf(client.getQueryData<MessagePages>(messageKeys.channel('c1')));
const threadIds = (client: ReturnType<typeof testClient>) => idsOf(client.getQueryData<MessagePages>(threadKeys.thread('m1')));

describe('live patches of the conversations messaging reads', () => {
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
    for (const [event, payload] of events) connection.onServerEvent(event, payload);
    check(client);
  });

  it('patches nothing once messaging takes its handlers back', () => {
    off();
    const { client, connection } = setUp();
    connection.onServerEvent('message.created', msg('m5'));
    expect(channelIds(client)).toEqual([['m3', 'm4'], ['m1', 'm2']]);
  });
});

describe('unread counts and the message sound, counted once by the connection', () => {
  it('never counts or sounds the own messages', async () => {
    const t = setUp();
    await t.connection.start(); // reads who is signed in
    t.connection.onServerEvent('message.created', msg('m1', { senderId: 'me', channelId: 'c2' }));
    expect([t.unread, t.sounds]).toEqual([[], []]);
  });

  it('counts two messages from others in another channel within a second and sounds once', () => {
    const t = setUp();
    t.connection.onServerEvent('message.created', msg('m1', { channelId: 'c2' }));
    t.advance(500);
    t.connection.onServerEvent('message.created', msg('m2', { channelId: 'c2' }));
    expect(t.unread).toEqual(['c2', 'c2']);
    expect(t.sounds).toHaveLength(1);
    t.advance(1001);
    t.connection.onServerEvent('message.created', msg('m3', { channelId: 'c2' }));
    expect(t.sounds).toHaveLength(2);
  });

  it('counts a message delivered twice once, and still shows it once', () => {
    const t = setUp();
    t.connection.onServerEvent('message.created', msg('m5', { channelId: 'c1' }));
    t.advance(5000);
    t.connection.onServerEvent('message.created', msg('m5', { channelId: 'c1' }));
    expect([t.unread, t.sounds.length, channelIds(t.client)![0]]).toEqual([['c1'], 1, ['m3', 'm4', 'm5']]);
  });

  it('counts over the app store: the conversation on screen in a visible window counts nothing', () => {
    const store = useAppStore.getState;
    useAppStore.setState({ unreadByChannel: {} });
    const env = unreadEffects();
    const t = setUp({ channelOnScreen: env.channelOnScreen, incrementChannelUnread: env.incrementChannelUnread });
    useAppStore.setState({ activeView: 'channel', activeChannelId: 'c1' });
    t.connection.onServerEvent('message.created', msg('a', { channelId: 'c1' }));
    useAppStore.setState({ activeView: 'dm', activeChannelId: 'c2' });
    t.connection.onServerEvent('message.created', msg('b', { channelId: 'c1' }));
    useAppStore.setState({ activeView: 'projects', activeChannelId: null });
    t.connection.onServerEvent('message.created', msg('c', { channelId: 'c1' }));
    expect(store().unreadByChannel).toEqual({ c1: 2 });
  });
});
