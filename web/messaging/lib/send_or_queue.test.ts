import { ApiError } from '../../app/api';
import type { ConnectionState } from '../../app/navigation';
import { messageKeys } from '../keys';
import { idsOf, msg, pages, testClient } from '../testing/message_fixtures';
import type { Message, SendMessageInput } from '../types';
import type { MessagePages } from './message_cache';
import type { MessageOutbox, QueuedMessagePayload } from './outbox_port';
import { SEND_FAILED_MESSAGE, sendOrQueue, type SendOrQueueDeps } from './send_or_queue';

function memoryOutbox(): MessageOutbox & { items: Array<{ payload: QueuedMessagePayload }> } {
  const items: Array<{ payload: QueuedMessagePayload }> = [];
  return {
    items,
    enqueue: async (payload) => void items.push({ payload }),
    count: async () => items.length,
  };
}

/** A server that stores each client id once: a repeated send answers the stored message. */
function fakeServer() {
  const stored: Message[] = [];
  const store = (input: SendMessageInput) => {
    const existing = stored.find((m) => m.clientMessageId === input.clientMessageId);
    if (existing) return existing;
    const message = msg(`s${stored.length + 1}`, { channelId: input.channelId, content: input.content, clientMessageId: input.clientMessageId });
    stored.push(message);
    return message;
  };
  return { stored, store };
}

function deps(overrides: Partial<SendOrQueueDeps> & { send: SendOrQueueDeps['send'] }) {
  const client = testClient();
  client.setQueryData(messageKeys.channel('c1'), pages(['m1']));
  const state = { connection: 'connected' as ConnectionState, pending: 0 };
  const failures: string[] = [];
  const restored: string[] = [];
  const outbox = memoryOutbox();
  let id = 0;
  const d: SendOrQueueDeps = {
    client,
    outbox,
    isBrowserOnline: () => true,
    connection: () => state.connection,
    setConnection: (s) => (state.connection = s),
    setPendingCount: (c) => (state.pending = c),
    onSent: () => {},
    notifyFailure: (_error, fallback) => failures.push(fallback),
    onSendFailed: (text) => restored.push(text),
    newId: () => `uuid-${++id}`,
    ...overrides,
  };
  return { d, client, state, failures, restored, outbox };
}

beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}));
afterEach(() => vi.restoreAllMocks());

describe('sendOrQueue', () => {
  it('sends online once, with a client id, and queues nothing', async () => {
    const server = fakeServer();
    const t = deps({ send: async (input) => server.store(input) });
    const outcome = await sendOrQueue({ channelId: 'c1', content: 'hello' }, t.d);
    expect(outcome.status).toBe('sent');
    expect(server.stored.map((m) => [m.content, m.clientMessageId])).toEqual([['hello', 'uuid-1']]);
    expect(t.outbox.items).toEqual([]);
  });

  it.each<[string, Partial<SendOrQueueDeps>]>([
    ['the browser is offline', { isBrowserOnline: () => false }],
    ['the connection is down', { connection: () => 'connecting' }],
  ])('queues without sending when %s and shows a pending copy', async (_name, overrides) => {
    const send = vi.fn();
    const t = deps({ send, ...overrides });
    const outcome = await sendOrQueue({ channelId: 'c1', content: 'later', senderId: 'u1' }, t.d);
    expect(send).not.toHaveBeenCalled();
    expect(outcome.status).toBe('queued');
    expect(t.outbox.items.map((i) => i.payload)).toEqual([
      { channelId: 'c1', content: 'later', attachmentIds: [], parentMessageId: null, replyToMessageId: null, clientMessageId: 'uuid-1' },
    ]);
    const newest = t.client.getQueryData<MessagePages>(messageKeys.channel('c1'))!.pages[0]!.items;
    expect(newest.map((m) => [m.id, m.pending, m.senderId])).toEqual([['m1', undefined, 'u2'], ['local-uuid-1', true, 'u1']]);
    expect(t.state).toEqual({ connection: 'offline', pending: 1 });
  });

  it.each([403, 400, 500])('on a refusal (%i) toasts, hands the text back and queues nothing', async (status) => {
    const t = deps({ send: async () => { throw new ApiError(status, 'Insufficient permissions'); } });
    const outcome = await sendOrQueue({ channelId: 'c1', content: 'my long text' }, t.d);
    expect(outcome.status).toBe('failed');
    expect(t.failures).toEqual([SEND_FAILED_MESSAGE]);
    expect(t.restored).toEqual(['my long text']);
    expect(t.outbox.items).toEqual([]);
    expect(idsOf(t.client.getQueryData(messageKeys.channel('c1')))).toEqual([['m1']]);
  });

  it('a send that never reached an answer queues the message and asks for delivery to be retried', async () => {
    const onQueued = vi.fn();
    const t = deps({ send: async () => { throw new ApiError(0, 'unreachable'); }, onQueued });
    expect((await sendOrQueue({ channelId: 'c1', content: 'retry me' }, t.d)).status).toBe('queued');
    expect([onQueued.mock.calls.length, t.state]).toEqual([1, { connection: 'offline', pending: 1 }]);
  });

  it('hands the text back when there is no outbox to queue into', async () => {
    const t = deps({ send: async () => { throw new ApiError(0, 'unreachable'); }, outbox: undefined });
    expect((await sendOrQueue({ channelId: 'c1', content: 'kept' }, t.d)).status).toBe('failed');
    expect(t.restored).toEqual(['kept']);
  });
});
