import { ApiError } from '../app/api';
import { setActiveOrganisation } from '../app/auth';
import { countOfflineMessages, flushOutbox, outboxRequestBody, setOutboxSender, type OutboxPayload } from '../app/local';
import { resetLocalDatabase } from '../app/local';
import type { ConnectionState } from '../app/navigation';
import { installFakeClock, resetFakes } from '../app/testing';
import { installFakeShell, removeFakeShell } from '../app/testing';
import { createSqlPluginDouble, type SqlPluginDouble } from '../app/testing';
import { sendOrQueue, type SendOrQueueDeps } from './lib/send_or_queue';
import { localOutbox } from './local_outbox';
import { msg, testClient } from './testing/message_fixtures';
import type { Message } from './types';

/**
 * The one path a message written offline takes: `sendOrQueue` puts it into the
 * app's outbox (the local database inside the shell), and the outbox's flush,
 * which the realtime connection runs on connect, delivers it.
 */

/** A server that stores each client id once, as the development server does. */
function fakeServer() {
  const stored: Message[] = [];
  const bodies: Array<Record<string, unknown>> = [];
  const store = (body: Record<string, unknown>) => {
    bodies.push(body);
    const existing = stored.find((m) => m.clientMessageId === body.clientMessageId);
    if (existing) return existing;
    const message = msg(`s${stored.length + 1}`, { content: String(body.content), clientMessageId: String(body.clientMessageId) });
    stored.push(message);
    return message;
  };
  return { stored, bodies, store };
}

let database: SqlPluginDouble;

beforeEach(async () => {
  localStorage.clear();
  resetLocalDatabase();
  installFakeClock(1_700_000_000_000); // every message below is queued in the same millisecond
  setActiveOrganisation('org-a');
  database = await createSqlPluginDouble();
  installFakeShell((command, args) => database.handle(command, args));
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  removeFakeShell();
  resetFakes();
  setOutboxSender(null);
  vi.restoreAllMocks();
});

function deps(send: SendOrQueueDeps['send'], online: boolean) {
  let id = 0;
  const state = { connection: (online ? 'connected' : 'offline') as ConnectionState, pending: 0 };
  const d: SendOrQueueDeps = {
    client: testClient(),
    outbox: localOutbox,
    isBrowserOnline: () => online,
    connection: () => state.connection,
    setConnection: (s) => (state.connection = s),
    setPendingCount: (c) => (state.pending = c),
    send,
    onSent: () => {},
    notifyFailure: () => {},
    newId: () => `00000000-0000-4000-8000-00000000000${++id}`,
  };
  return { d, state };
}

const storedPayloads = () =>
  database.rows('SELECT payload FROM offline_queue ORDER BY rowid').map((row) => JSON.parse(String(row.payload)) as OutboxPayload);

it('a send that reached the server but lost its answer is queued with its client id and stored once on delivery', async () => {
  const server = fakeServer();
  const t = deps(async (input) => {
    server.store({ ...input }); // the server stores it ...
    throw new ApiError(0, 'timed out'); // ... but the answer never comes back
  }, true);
  expect((await sendOrQueue({ channelId: 'c1', content: 'once' }, t.d)).status).toBe('queued');
  expect(storedPayloads()).toEqual([
    { channelId: 'c1', content: 'once', attachmentIds: [], parentMessageId: null, replyToMessageId: null, clientMessageId: '00000000-0000-4000-8000-000000000001' },
  ]);
  expect(t.state).toEqual({ connection: 'offline', pending: 1 });

  setOutboxSender(async (payload) => server.store(outboxRequestBody(payload)));
  await expect(flushOutbox()).resolves.toBe(1);
  expect(server.stored.map((m) => m.content)).toEqual(['once']);
  expect(server.bodies.map((b) => b.clientMessageId)).toEqual(['00000000-0000-4000-8000-000000000001', '00000000-0000-4000-8000-000000000001']);
  await expect(countOfflineMessages()).resolves.toBe(0);
});

it('three messages written offline survive a reload and are delivered once each, in order', async () => {
  const t = deps(async () => {
    throw new Error('not called while offline');
  }, false);
  for (const content of ['one', 'two', 'three']) await sendOrQueue({ channelId: 'c1', content }, t.d);
  expect(storedPayloads().map((p) => p.content)).toEqual(['one', 'two', 'three']);

  // A reload: every module starts afresh; only the shell's database remains.
  vi.resetModules();
  const local = await import('../app/local');
  (await import('../app/auth')).setActiveOrganisation('org-a');
  const server = fakeServer();
  local.setOutboxSender(async (payload) => server.store(local.outboxRequestBody(payload)));
  try {
    await expect(Promise.all([local.flushOutbox(), local.flushOutbox()])).resolves.toEqual([3, 3]);
    await expect(local.flushOutbox()).resolves.toBe(0);
  } finally {
    local.setOutboxSender(null);
  }
  expect(server.bodies.map((b) => [b.content, b.clientMessageId])).toEqual([
    ['one', '00000000-0000-4000-8000-000000000001'],
    ['two', '00000000-0000-4000-8000-000000000002'],
    ['three', '00000000-0000-4000-8000-000000000003'],
  ]);
  expect(server.bodies[0]).not.toHaveProperty('parentMessageId');
  expect(database.rows('SELECT * FROM offline_queue')).toEqual([]);
});
