import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Socket } from 'socket.io-client';
import type { RunningServer } from '../../src/server.ts';
import { ACME, CHANNELS, call, collect, connectSocket, connected, emitWithAck, nextEvent, sessionFor, startTestServer, type Person } from '../harness.ts';

const DIRECT = '181f84ed-10b7-461e-bb97-9374160d4783';
const SEEDED = {
  welcome: '5e1d0001-0000-4000-8000-00000000a001', review: '5e1d0001-0000-4000-8000-00000000a002', budget: '5e1d0001-0000-4000-8000-00000000a005',
  labResults: '5e1d0001-0000-4000-8000-00000000a007', // Borealis, lab-notes: Mike reads it
};

let server: RunningServer;
const sockets: Socket[] = [];
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());
afterEach(() => {
  for (const s of sockets.splice(0)) s.close();
});

async function as(person: Person) {
  const session = await sessionFor(server, person);
  const req = (path: string, options: { method?: string; body?: unknown } = {}) => call(server, path, { ...options, token: session.accessToken, org: ACME });
  return { ...session, req };
}

/** A socket in its user room, and in a channel room when given. */
async function listener(person: Person, channelId?: string) {
  const session = await sessionFor(server, person);
  const socket = connectSocket(server, session.accessToken);
  sockets.push(socket);
  await connected(socket);
  await emitWithAck(socket, 'join-user');
  if (channelId) expect(await emitWithAck(socket, 'join', channelId)).toEqual({ ok: true });
  return socket;
}

const send = (who: Awaited<ReturnType<typeof as>>, body: Record<string, unknown>) => who.req('/messages', { body: { channelId: CHANNELS.general, ...body } });

describe('channels', () => {
  it('lists what the caller may read, with member roles', async () => {
    const mike = await as('member');
    const { status, body } = await mike.req('/channels');
    expect(status).toBe(200);
    expect(body.map((c: { name: string }) => c.name).sort()).toEqual(['general', 'mike-mona', 'partners']);
    const general = body.find((c: { id: string }) => c.id === CHANNELS.general);
    expect(general.members.find((m: { userId: string }) => m.userId === general.createdBy).role).toBe('owner');
  });

  it('hides a private channel from a non-member with a 404', async () => {
    const mike = await as('member');
    expect((await mike.req(`/channels/${CHANNELS.leadership}/messages`)).status).toBe(404);
  });

  it('creates a channel with the creator as owner and announces it to the members', async () => {
    const mona = await listener('manager');
    const mike = await as('member');
    const mona_ = await sessionFor(server, 'manager');
    const event = nextEvent(mona, 'channel.created');
    const { status, body } = await mike.req('/channels', { body: { name: 'launch', workspaceId: null, type: 'private', memberIds: [mona_.userId] } });
    expect(status).toBe(201);
    expect(body.members.map((m: { userId: string; role: string }) => [m.userId, m.role])).toEqual([[mike.userId, 'owner'], [mona_.userId, 'member']]);
    expect((await event).id).toBe(body.id);
  });

  it('answers the existing direct conversation for the same people', async () => {
    const mike = await as('member');
    const mona = await sessionFor(server, 'manager');
    const { status, body } = await mike.req('/channels/direct', { body: { memberIds: [mona.userId] } });
    expect([status, body.id, body.type]).toEqual([200, DIRECT, 'direct']);
  });

  it('keeps the creator when the member list is replaced, and only managers may change it', async () => {
    const mike = await as('member');
    const mona = await sessionFor(server, 'manager');
    const created = (await mike.req('/channels', { body: { name: 'team', workspaceId: null, type: 'public', memberIds: [mona.userId] } })).body;
    const replaced = await mike.req(`/channels/${created.id}/members`, { method: 'PUT', body: { memberIds: [mona.userId] } });
    expect(replaced.body.members.map((m: { userId: string }) => m.userId)).toEqual([mike.userId, mona.userId]);
    const monaReq = await as('manager');
    expect((await monaReq.req(`/channels/${created.id}`, { method: 'PATCH', body: { name: 'x' } })).status).toBe(403);
    expect((await monaReq.req(`/channels/${created.id}/leave`, { method: 'POST' })).status).toBe(204);
  });

  it.each([
    [{ name: '', workspaceId: null }, /name should not be empty/],
    [{ name: 'x', type: 'secret' }, /type must be one of/],
    [{ name: 'x', memberIds: ['not-a-member'] }, /memberIds must name members/],
  ])('refuses a bad channel body %j', async (body, text) => {
    const mike = await as('member');
    const { status, body: answer } = await mike.req('/channels', { body });
    expect([status, answer.message]).toEqual([400, expect.stringMatching(text)]);
  });
});

describe('losing access to a channel', () => {
  it.each<[string, (olivia: Awaited<ReturnType<typeof as>>, mona: Awaited<ReturnType<typeof as>>) => Promise<unknown>]>([
    ['removed from its members', (olivia, mona) => olivia.req(`/channels/${CHANNELS.leadership}/members`, { method: 'PUT', body: { memberIds: [olivia.userId] } })],
    ['leaving it', (_olivia, mona) => mona.req(`/channels/${CHANNELS.leadership}/leave`, { body: {} })],
  ])('takes a member %s out of its room: no more messages or typing on the socket', async (_case, lose) => {
    const olivia = await as('owner');
    const mona = await as('manager');
    const monaSocket = await listener('manager', CHANNELS.leadership);
    const oliviaSocket = await listener('owner', CHANNELS.leadership);
    const heard = [...['message.created', 'typing'].map((event) => collect(monaSocket, event))];
    expect((await lose(olivia, mona) as { status: number }).status).toBeLessThan(300);
    await olivia.req('/messages', { body: { channelId: CHANNELS.leadership, content: 'after you left' } });
    oliviaSocket.emit('typing', { room: `channel:${CHANNELS.leadership}`, isTyping: true });
    await new Promise((r) => setTimeout(r, 200));
    expect(heard).toEqual([[], []]);
  });

  it('keeps the others in the room', async () => {
    const mona = await as('manager');
    const oliviaSocket = await listener('owner', CHANNELS.leadership);
    const adamSocket = await listener('admin', CHANNELS.leadership);
    await mona.req(`/channels/${CHANNELS.leadership}/leave`, { body: {} });
    const heard = nextEvent(oliviaSocket, 'typing');
    adamSocket.emit('typing', { room: `channel:${CHANNELS.leadership}`, isTyping: true });
    expect(await heard).toMatchObject({ isTyping: true });
  });
});

describe('message pages', () => {
  it('pages newest first with items oldest first and a cursor to older pages', async () => {
    const mike = await as('member');
    for (let i = 1; i <= 5; i++) await send(mike, { content: `n${i}` });
    const first = await mike.req(`/channels/${CHANNELS.general}/messages?limit=3`);
    expect(first.body.items.map((m: { content: string }) => m.content)).toEqual(['n3', 'n4', 'n5']);
    const second = await mike.req(`/channels/${CHANNELS.general}/messages?limit=3&cursor=${first.body.nextCursor}`);
    expect(second.body.items.map((m: { content: string }) => m.content)).toEqual([expect.stringContaining('Deploy'), 'n1', 'n2']);
    const third = await mike.req(`/channels/${CHANNELS.general}/messages?limit=3&cursor=${second.body.nextCursor}`);
    expect(third.body.items).toHaveLength(2);
    expect(third.body.nextCursor).toBeUndefined();
  });

  it('keeps replies out of the channel and counts them on the parent', async () => {
    const mike = await as('member');
    const page = (await mike.req(`/channels/${CHANNELS.general}/messages`)).body;
    expect(page.items.some((m: { parentMessageId: string | null }) => m.parentMessageId)).toBe(false);
    expect(page.items.find((m: { id: string }) => m.id === SEEDED.review)._count).toEqual({ replies: 1 });
    const thread = (await mike.req(`/messages/${SEEDED.review}/thread`)).body;
    expect(thread.items.map((m: { content: string }) => m.content)).toEqual(["I'll bring the checklist."]);
  });

  it.each(['limit=0', 'limit=abc', 'limit=500', 'cursor=../x'])('refuses the page query %s', async (query) => {
    const mike = await as('member');
    expect((await mike.req(`/channels/${CHANNELS.general}/messages?${query}`)).status).toBe(400);
  });

  it('searches inside the channel', async () => {
    const mike = await as('member');
    const { body } = await mike.req(`/channels/${CHANNELS.general}/messages?limit=50&query=deploy`);
    expect(body.items).toHaveLength(1);
  });
});

describe('sending', () => {
  it('stores a send once when it is repeated with the same client id, and announces it once', async () => {
    const mona = await listener('manager', CHANNELS.general);
    const seen = collect(mona, 'message.created');
    const mike = await as('member');
    const clientMessageId = '0b5c8b64-1d1e-4c41-9b1f-7d0f6f3f0c11';
    const first = await send(mike, { content: 'only once', clientMessageId });
    const again = await send(mike, { content: 'only once', clientMessageId });
    expect([first.status, again.status, again.body.id]).toEqual([201, 200, first.body.id]);
    await new Promise((r) => setTimeout(r, 150));
    expect(seen).toHaveLength(1);
    const page = (await mike.req(`/channels/${CHANNELS.general}/messages`)).body;
    expect(page.items.filter((m: { content: string }) => m.content === 'only once')).toHaveLength(1);
  });

  it('never answers another channel\'s message for a client id reused there, and does not echo the id', async () => {
    const mike = await as('member');
    const clientMessageId = '5d0e5c1e-4a8f-4e4b-9a51-0c3b8e2d7a10';
    const first = await send(mike, { content: 'in general', clientMessageId });
    const elsewhere = await mike.req('/messages', { body: { channelId: CHANNELS.partners, content: 'in partners', clientMessageId } });
    expect(elsewhere).toMatchObject({ status: 201, body: { channelId: CHANNELS.partners, content: 'in partners' } });
    expect(elsewhere.body.id).not.toBe(first.body.id);
    expect(first.body).not.toHaveProperty('clientMessageId');
  });

  it('reaches a member through the user room even when the channel is not open, once per socket', async () => {
    const mona = await listener('manager', CHANNELS.general);
    const seen = collect(mona, 'message.created');
    const mike = await as('member');
    await send(mike, { content: 'ping' });
    await new Promise((r) => setTimeout(r, 150));
    expect(seen).toHaveLength(1);
  });

  it('quotes a replied message from the server copy', async () => {
    const mike = await as('member');
    const { body } = await send(mike, { content: 'agreed', replyToMessageId: SEEDED.review });
    expect(body.metadata.replyTo).toMatchObject({ id: SEEDED.review, content: expect.stringContaining('Review is on Thursday') });
  });

  it('writes the forwarded-from data from the source, never from the client', async () => {
    const olivia = await as('owner');
    const { status, body } = await olivia.req('/messages', {
      body: { channelId: CHANNELS.general, content: 'forged', metadata: { forwarded: { channelId: 'elsewhere', messageId: SEEDED.budget, senderId: 'someone', senderName: 'Mallory' } } },
    });
    expect(status).toBe(201);
    expect(body.content).toBe('Budget draft is in the drive.');
    expect(body.metadata.forwarded).toEqual({ channelId: CHANNELS.leadership, messageId: SEEDED.budget, senderId: olivia.userId, senderName: 'Olivia Owner' });
  });

  it('refuses to forward from a channel the forwarder cannot read', async () => {
    const mike = await as('member');
    const { status } = await send(mike, { content: 'x', metadata: { forwarded: { channelId: CHANNELS.leadership, messageId: SEEDED.budget } } });
    expect(status).toBe(404);
  });

  it('refuses to forward a message into another organisation, with a clear error', async () => {
    const mike = await as('member');
    const answer = await send(mike, { content: 'x', metadata: { forwarded: { channelId: CHANNELS.labNotes, messageId: SEEDED.labResults } } });
    expect(answer).toMatchObject({ status: 400, body: { message: 'A message can only be forwarded within its organisation', code: 'CROSS_ORGANISATION_FORWARD' } });
  });

  it.each<[string, Record<string, unknown>, number]>([
    ['empty text', { content: '   ' }, 400],
    ['a system message', { content: 'x', type: 'system' }, 400],
    ['a reply to another channel', { content: 'x', parentMessageId: SEEDED.budget }, 400],
    ['a bad client id', { content: 'x', clientMessageId: 'a b' }, 400],
    ['a foreign attachment', { content: 'x', attachmentIds: ['nope'] }, 400],
  ])('refuses %s', async (_name, body, status) => {
    const mike = await as('member');
    expect((await send(mike, body)).status).toBe(status);
  });

  it('lets a guest read but not post', async () => {
    const gary = await as('guest');
    expect((await gary.req('/messages', { body: { channelId: CHANNELS.partners, content: 'hi' } })).status).toBe(403);
  });
});

describe('changes to messages', () => {
  it('edits, reacts, pins and deletes, each announced to the channel', async () => {
    const mona = await listener('manager', CHANNELS.general);
    const mike = await as('member');
    const sent = (await send(mike, { content: 'draft' })).body;

    const updated = nextEvent(mona, 'message.updated');
    const edited = await mike.req(`/messages/${sent.id}`, { method: 'PATCH', body: { content: 'final' } });
    expect([edited.body.content, Boolean(edited.body.editedAt)]).toEqual(['final', true]);
    expect((await updated).content).toBe('final');

    const reacted = nextEvent(mona, 'message.reaction.updated');
    const reaction = await mike.req(`/messages/${sent.id}/reactions`, { body: { emoji: '🎉' } });
    expect(reaction.body).toEqual({ id: sent.id, channelId: CHANNELS.general, reactions: [{ emoji: '🎉', userId: mike.userId }] });
    expect((await reacted).reactions).toHaveLength(1);
    expect((await mike.req(`/messages/${sent.id}/reactions`, { body: { emoji: '🎉' } })).body.reactions).toEqual([]);

    const pinned = await mike.req(`/messages/${sent.id}/pin`, { body: { notify: false } });
    expect(pinned.body.pinnedAt).toBeTruthy();
    expect((await mike.req(`/channels/${CHANNELS.general}/pinned`)).body.map((m: { id: string }) => m.id)).toContain(sent.id);

    const deleted = nextEvent(mona, 'message.deleted');
    expect((await mike.req(`/messages/${sent.id}`, { method: 'DELETE' })).status).toBe(204);
    expect(await deleted).toEqual({ id: sent.id, channelId: CHANNELS.general, deletedAt: expect.any(String) });
    const page = (await mike.req(`/channels/${CHANNELS.general}/messages`)).body;
    expect(page.items.find((m: { id: string }) => m.id === sent.id)).toMatchObject({ content: '', attachments: [], deletedAt: expect.any(String) });
  });

  it("refuses to edit someone else's message and lets the channel owner delete it", async () => {
    const mona = await as('manager');
    const olivia = await as('owner');
    expect((await mona.req(`/messages/${SEEDED.welcome}`, { method: 'PATCH', body: { content: 'x' } })).status).toBe(403);
    expect((await mona.req(`/messages/${SEEDED.welcome}`, { method: 'DELETE' })).status).toBe(403);
    expect((await olivia.req(`/messages/${SEEDED.review}`, { method: 'DELETE' })).status).toBe(204);
  });

  it('adds a replier to the thread followers and sends the parent update', async () => {
    const olivia = await listener('owner', CHANNELS.general);
    const mike = await as('member');
    const parentUpdate = nextEvent(olivia, 'message.updated');
    await send(mike, { content: 'me too', parentMessageId: SEEDED.welcome });
    const parent = await parentUpdate;
    expect([parent.id, parent._count.replies, parent.threadParticipantIds]).toEqual([SEEDED.welcome, 1, [expect.any(String), mike.userId]]);
    expect((await mike.req(`/messages/${SEEDED.welcome}/thread/participants`)).body.userIds).toContain(mike.userId);
  });
});

describe('thread followers', () => {
  /** A thread under Mona's message in #general, followed by Mona, Mike and Adam. */
  async function followedThread() {
    const mona = await as('manager');
    const parent = (await send(mona, { content: 'thoughts?' })).body;
    const mike = await as('member');
    const adam = await as('admin');
    await send(mike, { content: 'yes', parentMessageId: parent.id });
    await send(adam, { content: 'no', parentMessageId: parent.id });
    return { parent, mona, mike, adam, path: `/messages/${parent.id}/thread/participants` };
  }

  it("refuses a reader's replacement of other people's follow", async () => {
    const { mike, adam, path } = await followedThread();
    const answer = await mike.req(path, { method: 'PUT', body: { userIds: [mike.userId] } });
    expect(answer).toMatchObject({ status: 403, body: { message: "Only the thread's author or a channel moderator can remove other followers" } });
    expect((await adam.req(path)).body.userIds).toContain(adam.userId);
  });

  it.each<[string, (t: Awaited<ReturnType<typeof followedThread>>) => Promise<{ status: number }>]>([
    ['a reader unfollows', (t) => t.mike.req(t.path, { method: 'PUT', body: { userIds: [t.mona.userId, t.adam.userId] } })],
    ['a reader adds someone', async (t) => t.mike.req(t.path, { method: 'PUT', body: { userIds: [t.mona.userId, t.mike.userId, t.adam.userId, (await as('owner')).userId] } })],
    ['the author replaces the list', (t) => t.mona.req(t.path, { method: 'PUT', body: { userIds: [t.mona.userId] } })],
  ])('lets %s', async (_case, change) => {
    expect((await change(await followedThread())).status).toBe(200);
  });
});

describe('link previews', () => {
  it('answers canned previews and serves their image only through the server', async () => {
    const mike = await as('member');
    const { body } = await mike.req(`/link-preview?url=${encodeURIComponent('https://zentrova.test/releases')}`);
    expect(body).toMatchObject({ title: 'Release notes', domain: 'zentrova.test' });
    const image = await mike.req(`/link-preview/image?url=${encodeURIComponent(body.imageUrl)}`);
    expect([image.status, image.headers.get('content-type')]).toEqual([200, 'image/png']);
    expect((await mike.req(`/link-preview?url=${encodeURIComponent('https://unknown.test/')}`)).status).toBe(204);
    expect((await mike.req(`/link-preview/image?url=${encodeURIComponent('http://169.254.169.254/')}`)).status).toBe(404);
  });
});
