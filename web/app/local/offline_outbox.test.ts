import { ApiError } from '../api/api_error';
import { setActiveOrganisation } from '../auth/active_organisation';
import { installFakeClock, resetFakes } from '../testing/fake_network';
import { installFakeShell, removeFakeShell } from '../testing/fake_shell';
import { createSqlPluginDouble, type SqlPluginDouble } from '../testing/shell_sql_double';
import { readStoredValue, writeStoredValue } from '../platform/web_storage';
import { resetLocalDatabase } from './local_database';
import {
  countOfflineMessages,
  enqueueOfflineMessage,
  flushOutbox,
  listRefusedMessages,
  retryRefusedMessage,
  setOutboxRefusalReporter,
  setOutboxSender,
} from './offline_outbox';
import { OUTBOX_STORAGE_KEY, type OutboxItem, type OutboxPayload } from './outbox_store';

let database: SqlPluginDouble;
let sent: string[];
let reported: OutboxItem[][];
let answer: (payload: OutboxPayload) => Promise<unknown>;

const message = (content: string, channelId = 'c1'): OutboxPayload => ({ channelId, content });

beforeEach(async () => {
  localStorage.clear();
  resetLocalDatabase();
  installFakeClock(1_700_000_000_000); // every item below is written in the same millisecond
  setActiveOrganisation('org-a');
  database = await createSqlPluginDouble();
  installFakeShell((command, args) => database.handle(command, args));
  sent = [];
  reported = [];
  answer = async () => ({});
  setOutboxSender(async (payload) => {
    await answer(payload);
    sent.push(payload.content);
  });
  setOutboxRefusalReporter((items) => reported.push(items));
});

afterEach(() => {
  removeFakeShell();
  resetFakes();
  setOutboxSender(null);
  setOutboxRefusalReporter(null);
});

async function queue(...contents: string[]) {
  for (const content of contents) await enqueueOfflineMessage(message(content));
}

describe('the outbox on the local database', () => {
  it('sends messages written in the same millisecond in the order they were written, and empties the queue', async () => {
    await queue('first', 'second', 'third', 'fourth');
    expect(database.rows('SELECT retry_count FROM offline_queue').map((r) => r.retry_count)).toEqual([0, 0, 0, 0]);
    await expect(flushOutbox()).resolves.toBe(4);
    expect(sent).toEqual(['first', 'second', 'third', 'fourth']);
    await expect(countOfflineMessages()).resolves.toBe(0);
    expect(database.rows('SELECT * FROM offline_queue')).toEqual([]);
  });

  it.each([
    ['the server cannot be reached', new ApiError(0, 'offline')],
    ['a server error', new ApiError(500, 'boom')],
    ['rate limiting', new ApiError(429, 'slow down')],
  ])('stops at the second message on %s, keeping it and the third for the next connect', async (_, failure) => {
    await queue('first', 'second', 'third');
    answer = async (payload) => {
      if (payload.content === 'second') throw failure;
    };
    await expect(flushOutbox()).resolves.toBe(1);
    const left = database.rows('SELECT payload, retry_count FROM offline_queue ORDER BY rowid');
    expect(left.map((row) => [JSON.parse(String(row.payload)), row.retry_count])).toEqual([
      [{ channelId: 'c1', content: 'second', clientMessageId: expect.any(String) }, 0],
      [{ channelId: 'c1', content: 'third', clientMessageId: expect.any(String) }, 0],
    ]);
    answer = async () => ({});
    await expect(flushOutbox()).resolves.toBe(2);
    expect(sent).toEqual(['first', 'second', 'third']);
    expect(reported).toEqual([]);
  });

  it.each([403, 404, 410, 422])('sets a message refused with %i aside, sends the rest, and tells the member', async (status) => {
    await queue('first', 'to a deleted channel', 'third');
    answer = async (payload) => {
      if (payload.content === 'to a deleted channel') throw new ApiError(status, 'Channel not found');
    };
    await expect(flushOutbox()).resolves.toBe(2);
    expect(sent).toEqual(['first', 'third']);
    await expect(countOfflineMessages()).resolves.toBe(0);
    const refused = await listRefusedMessages();
    expect(refused.map((item) => [item.payload.content, item.refusal?.status])).toEqual([['to a deleted channel', status]]);
    expect(reported.map((items) => items.map((item) => item.payload.content))).toEqual([['to a deleted channel']]);
    // kept, not retried on its own, until the member asks
    await flushOutbox();
    expect(sent).toEqual(['first', 'third']);
    answer = async () => ({});
    await retryRefusedMessage(refused[0]!);
    await expect(flushOutbox()).resolves.toBe(1);
    await expect(listRefusedMessages()).resolves.toEqual([]);
  });

  it('keeps a given client message id, gives one to a payload without, and sends each retry with the same id', async () => {
    const ids: Array<string | undefined> = [];
    let fail = true;
    answer = async (payload) => {
      ids.push(payload.clientMessageId);
      if (fail) throw new ApiError(0, 'offline');
    };
    await enqueueOfflineMessage({ ...message('given'), clientMessageId: 'k-1' });
    await queue('without');
    await flushOutbox();
    fail = false;
    await flushOutbox();
    expect(ids[0]).toBe('k-1');
    expect(ids.slice(1)).toEqual(['k-1', ids[2]]);
    expect(ids[2]).toMatch(/^[0-9a-f-]{36}$/);
  });

  it('two flushes at once send each message once', async () => {
    await queue('first', 'second');
    let release!: () => void;
    const gate = new Promise<void>((resolve) => (release = resolve));
    answer = () => gate;
    const both = Promise.all([flushOutbox(), flushOutbox()]);
    release();
    await expect(both).resolves.toEqual([2, 2]);
    expect(sent).toEqual(['first', 'second']);
  });

  it("keeps one organisation's messages out of another's flush", async () => {
    await queue('for A');
    setActiveOrganisation('org-b');
    await queue('for B');
    await expect(flushOutbox()).resolves.toBe(1);
    expect(sent).toEqual(['for B']);
    setActiveOrganisation('org-a');
    await expect(countOfflineMessages()).resolves.toBe(1);
    await flushOutbox();
    expect(sent).toEqual(['for B', 'for A']);
  });

  it('stops when the organisation changes mid-flush', async () => {
    await queue('first', 'second');
    answer = async () => setActiveOrganisation('org-b');
    await expect(flushOutbox()).resolves.toBe(1);
    setActiveOrganisation('org-a');
    await expect(countOfflineMessages()).resolves.toBe(1);
  });

  it('keeps a message written while the database failed in web storage and sends it once the database is back', async () => {
    const time = installFakeClock(1_700_000_000_000);
    await queue('before');
    database.failing = true;
    time.clock.time += 1;
    await queue('during');
    expect(JSON.parse(readStoredValue(OUTBOX_STORAGE_KEY)!)).toHaveLength(1);
    database.failing = false;
    time.clock.time += 1;
    await queue('after');
    await expect(flushOutbox()).resolves.toBe(3);
    expect(sent).toEqual(['before', 'during', 'after']);
    expect(readStoredValue(OUTBOX_STORAGE_KEY)).toBeNull();
  });
});

describe('outside the shell', () => {
  beforeEach(() => removeFakeShell());

  it('queues in web storage and sends in order', async () => {
    await queue('a', 'b');
    expect(JSON.parse(readStoredValue(OUTBOX_STORAGE_KEY)!).map((item: OutboxItem) => item.organisationId)).toEqual(['org-a', 'org-a']);
    await expect(flushOutbox()).resolves.toBe(2);
    expect(sent).toEqual(['a', 'b']);
  });

  it('an unreadable stored value counts as empty', async () => {
    writeStoredValue(OUTBOX_STORAGE_KEY, '{not json');
    await expect(countOfflineMessages()).resolves.toBe(0);
    setActiveOrganisation(null);
    await queue('x');
    await expect(countOfflineMessages()).resolves.toBe(1);
  });
});

it("fits the realtime connection's outbox registration", async () => {
  const { registerOutbox } = await import('../realtime');
  const unregister = registerOutbox((await import('./offline_outbox')).offlineOutboxAccess);
  unregister();
});
