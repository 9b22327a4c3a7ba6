// @vitest-environment jsdom
import { ApiError } from '../api';
import { setActiveOrganisation, clearAccessToken, storeSessionTokens } from '../auth';
import {
  fakeJwt,
  installFakeClock,
  installMemoryVault,
  resetFakes,
  installFakeShell,
  removeFakeShell,
  createSqlPluginDouble,
  type SqlPluginDouble,
} from '../testing';
import { readStoredValue, writeStoredValue } from '../platform';
import { resetLocalDatabase } from './local_database';
import { outbox, type Outbox } from './outbox';
import { OUTBOX_STORAGE_KEY, type OutboxItem } from './outbox_store';

/** A payload of the kind "message", as a feature would define it. */
interface Note {
  channelId: string;
  content: string;
  clientMessageId?: string;
}

let database: SqlPluginDouble;
let sent: string[];
let reported: OutboxItem<Note>[][];
let answer: (payload: Note) => Promise<unknown>;
let box: Outbox<Note>;

const message = (content: string, channelId = 'c1'): Note => ({ channelId, content });
const enqueueOfflineMessage = (payload: Note) => box.enqueue(payload);
const flushOutbox = () => box.flush();
const countOfflineMessages = () => box.count();
const listRefusedMessages = () => box.listRefused();
const retryRefusedMessage = (item: OutboxItem<Note>) => box.retry(item);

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
  box = outbox<Note>(
    'message',
    async (payload) => {
      await answer(payload);
      sent.push(payload.content);
    },
    { onRefused: (items) => reported.push(items) },
  );
});

afterEach(() => {
  removeFakeShell();
  resetFakes();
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
      [{ channelId: 'c1', content: 'second' }, 0],
      [{ channelId: 'c1', content: 'third' }, 0],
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

  it("sends each retry with the payload as it was queued, the feature's client id included, adding nothing", async () => {
    const payloads: Note[] = [];
    let fail = true;
    answer = async (payload) => {
      payloads.push(payload);
      if (fail) throw new ApiError(0, 'offline');
    };
    await enqueueOfflineMessage({ ...message('given'), clientMessageId: 'k-1' });
    await queue('without');
    await flushOutbox();
    fail = false;
    await flushOutbox();
    expect(payloads).toEqual([
      { channelId: 'c1', content: 'given', clientMessageId: 'k-1' },
      { channelId: 'c1', content: 'given', clientMessageId: 'k-1' },
      { channelId: 'c1', content: 'without' },
    ]);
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

describe('two members of one organisation on this machine', () => {
  const signInAs = async (sub: string) => {
    await clearAccessToken();
    await storeSessionTokens({ accessToken: fakeJwt({ sub, sid: `s-${sub}` }), refreshToken: `r-${sub}`, expiresIn: 900 });
  };
  beforeEach(() => void installMemoryVault());

  it('each sends only their own queued messages, and the member is kept beside the payload', async () => {
    await signInAs('ann');
    await queue('from Ann');
    await signInAs('bob');
    await queue('from Bob');
    expect(database.rows('SELECT type, payload FROM offline_queue ORDER BY rowid')).toEqual([
      { type: 'message', payload: JSON.stringify({ channelId: 'c1', content: 'from Ann', memberId: 'ann' }) },
      { type: 'message', payload: JSON.stringify({ channelId: 'c1', content: 'from Bob', memberId: 'bob' }) },
    ]);
    await expect(countOfflineMessages()).resolves.toBe(1);
    await expect(flushOutbox()).resolves.toBe(1);
    expect(sent).toEqual(['from Bob']);
    await signInAs('ann');
    await expect(flushOutbox()).resolves.toBe(1);
    expect(sent).toEqual(['from Bob', 'from Ann']);
  });

  it("never shows one member's refused messages to the other", async () => {
    await signInAs('ann');
    await queue('refused');
    answer = async () => {
      throw new ApiError(404, 'Channel not found');
    };
    await flushOutbox();
    await signInAs('bob');
    await expect(listRefusedMessages()).resolves.toEqual([]);
    await signInAs('ann');
    expect((await listRefusedMessages()).map((item) => item.payload)).toEqual([{ channelId: 'c1', content: 'refused' }]);
  });

  it('a message queued before messages named their member is still sent', async () => {
    removeFakeShell();
    writeStoredValue(
      OUTBOX_STORAGE_KEY,
      JSON.stringify([{ id: 'old', type: 'message', payload: message('older'), organisationId: 'org-a', createdAt: '2023-01-01T00:00:00.000Z' }]),
    );
    await signInAs('bob');
    await queue('newer');
    expect(JSON.parse(readStoredValue(OUTBOX_STORAGE_KEY)!).map((item: OutboxItem) => item.memberId)).toEqual([undefined, 'bob']);
    await expect(flushOutbox()).resolves.toBe(2);
    expect(sent).toEqual(['older', 'newer']);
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
  const unregister = registerOutbox(outbox<Note>('message', async () => {}).access);
  unregister();
});
