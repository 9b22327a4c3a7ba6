import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Socket } from 'socket.io-client';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, emitWithAck, memberSocket, nextEvent, sessionFor, startTestServer, type Person } from '../harness.ts';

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
  const send = (method: string) => (path: string, body: unknown = {}) => call(server, path, { method, body, token: session.accessToken, org: ACME });
  return { ...session, post: send('POST'), put: send('PUT'), del: (path: string) => call(server, path, { method: 'DELETE', token: session.accessToken, org: ACME }), get: (path: string) => call(server, path, { token: session.accessToken, org: ACME }) };
}

/** Mona hosts a started meeting with Gary invited; Gary and Mike have joined. */
async function runningMeeting() {
  const mona = await as('manager');
  const gary = await as('guest');
  const mike = await as('member');
  const { body } = await mona.post('/meetings', { title: 'Review', inviteeIds: [gary.userId] });
  for (const who of [mona, gary, mike]) await who.post(`/meetings/${body.id}/join`);
  return { id: body.id as string, mona, gary, mike };
}

describe('meeting chat', () => {
  it('sends, quotes, edits, reacts and deletes, announcing each change to the meeting room', async () => {
    const { id, gary, mike } = await runningMeeting();
    const listener = await memberSocket(server, 'admin', sockets);
    await emitWithAck(listener.socket, 'join-meeting', id);
    const created = nextEvent(listener.socket, 'meeting.chat.created');
    const first = (await gary.post(`/meetings/${id}/messages`, { content: 'hello' })).body;
    expect(first).toEqual({
      id: first.id, userId: gary.userId, senderName: 'Gary Guest', content: 'hello', attachments: [], replyToId: null, replyTo: null,
      reactions: [], createdAt: first.createdAt, updatedAt: first.createdAt,
    });
    expect(await created).toEqual({ meetingId: id, ...first });
    const reply = (await mike.post(`/meetings/${id}/messages`, { content: 'hi', replyToId: first.id })).body;
    expect(reply.replyTo).toEqual({ userId: gary.userId, content: 'hello' });

    const reacted = nextEvent(listener.socket, 'meeting.chat.updated');
    expect((await mike.post(`/meetings/${id}/messages/${first.id}/reactions`, { emoji: '👍' })).body).toEqual({ reactions: [{ emoji: '👍', userId: mike.userId }] });
    expect(await reacted).toMatchObject({ meetingId: id, id: first.id, reactions: [{ emoji: '👍', userId: mike.userId }] });
    expect((await mike.post(`/meetings/${id}/messages/${first.id}/reactions`, { emoji: '👍' })).body).toEqual({ reactions: [] });

    expect((await mike.put(`/meetings/${id}/messages/${first.id}`, { content: 'not mine' })).status).toBe(403);
    const edited = (await gary.put(`/meetings/${id}/messages/${first.id}`, { content: 'hello all' })).body;
    expect(edited).toMatchObject({ id: first.id, content: 'hello all' });

    expect((await mike.del(`/meetings/${id}/messages/${first.id}`)).status).toBe(403);
    const deleted = nextEvent(listener.socket, 'meeting.chat.deleted');
    expect((await gary.del(`/meetings/${id}/messages/${first.id}`)).status).toBe(204);
    expect(await deleted).toEqual({ meetingId: id, id: first.id });
  });

  it('lets the host delete anyone\'s message', async () => {
    const { id, mona, mike } = await runningMeeting();
    const message = (await mike.post(`/meetings/${id}/messages`, { content: 'oops' })).body;
    expect((await mona.del(`/meetings/${id}/messages/${message.id}`)).status).toBe(204);
  });

  it('pages newest first by cursor, each page oldest first', async () => {
    const { id, mike } = await runningMeeting();
    const ids: string[] = [];
    for (let i = 0; i < 5; i++) ids.push((await mike.post(`/meetings/${id}/messages`, { content: `m${i}` })).body.id);
    const page = (await mike.get(`/meetings/${id}/messages?limit=2`)).body;
    expect(page).toEqual({ items: [expect.objectContaining({ id: ids[3] }), expect.objectContaining({ id: ids[4] })] });
    const older = (await mike.get(`/meetings/${id}/messages?limit=2&cursor=${ids[3]}`)).body.items.map((m: any) => m.id);
    expect(older).toEqual([ids[1], ids[2]]);
    expect((await mike.get(`/meetings/${id}/messages?limit=0`)).status).toBe(400);
    expect((await mike.get(`/meetings/${id}/messages?cursor=..%2Fx`)).status).toBe(400);
  });

  it.each([
    ['empty content and no attachment', { content: '   ' }],
    ['content over 10000 characters', { content: 'x'.repeat(10_001) }],
    ['a reply to a message of another meeting', { content: 'x', replyToId: '00000000-0000-4000-8000-000000000000' }],
    ['an attachment the sender cannot read', { content: '', attachments: [{ fileId: '00000000-0000-4000-8000-000000000000', name: 'x' }] }],
  ])('refuses %s with a 400 and stores nothing', async (_case, body) => {
    const { id, mike } = await runningMeeting();
    expect((await mike.post(`/meetings/${id}/messages`, body)).status).toBe(400);
    expect(server.app.store.meetingMessages.count()).toBe(0);
  });

  it('refuses chat in an ended meeting', async () => {
    const { id, mona, mike } = await runningMeeting();
    await mona.post(`/meetings/${id}/end`);
    expect((await mike.post(`/meetings/${id}/messages`, { content: 'late' })).status).toBe(409);
  });
});

describe('reactions, raised hands, recording and transcript', () => {
  it('announces reactions and raised hands of present participants', async () => {
    const { id, gary, mike } = await runningMeeting();
    const listener = await memberSocket(server, 'admin', sockets);
    await emitWithAck(listener.socket, 'join-meeting', id);
    const reaction = nextEvent(listener.socket, 'meeting.reaction.created');
    const answered = (await gary.post(`/meetings/${id}/reactions`, { emoji: '🎉' })).body;
    expect(answered).toEqual({ id: answered.id, emoji: '🎉', userId: gary.userId });
    expect(await reaction).toEqual({ meetingId: id, ...answered });
    const hand = nextEvent(listener.socket, 'meeting.raise_hand.changed');
    expect((await mike.post(`/meetings/${id}/raise-hand`, { raised: true })).status).toBe(204);
    expect(await hand).toEqual({ meetingId: id, userId: mike.userId, raised: true });
    expect((await gary.get(`/meetings/${id}/raise-hands`)).body).toEqual([{ userId: mike.userId, raised: true }]);
    await mike.post(`/meetings/${id}/leave`);
    expect((await gary.get(`/meetings/${id}/raise-hands`)).body).toEqual([]);
    expect((await mike.post(`/meetings/${id}/raise-hand`, { raised: true })).status).toBe(400);
  });

  it.each<[string, 'mona' | 'gary' | 'mike', number]>([
    ['the host', 'mona', 204],
    ['an invited member', 'gary', 403],
    ['another member', 'mike', 403],
  ])('recording is switched by %s: %s', async (_who, key, status) => {
    const meeting = await runningMeeting();
    const listener = await memberSocket(server, 'admin', sockets);
    await emitWithAck(listener.socket, 'join-meeting', meeting.id);
    const changed = status === 204 ? nextEvent(listener.socket, 'meeting.recording.changed') : null;
    expect((await meeting[key].post(`/meetings/${meeting.id}/recording`, { recording: true })).status).toBe(status);
    if (changed) expect(await changed).toEqual({ meetingId: meeting.id, isRecording: true });
    expect((await meeting.mona.get(`/meetings/${meeting.id}`)).body.isRecording).toBe(status === 204);
  });

  it('keeps transcript lines under the speaker who sent them', async () => {
    const { id, mike, gary } = await runningMeeting();
    expect((await mike.post(`/meetings/${id}/transcript-lines`, { lines: [{ text: 'hello', speaker: 'Someone Else' }, { text: 'world', speaker: 'x' }] })).status).toBe(204);
    expect((await gary.get(`/meetings/${id}/transcript`)).body).toEqual({ items: [
      { userId: mike.userId, speaker: 'Mike Member', text: 'hello' }, { userId: mike.userId, speaker: 'Mike Member', text: 'world' },
    ] });
    expect((await mike.post(`/meetings/${id}/transcript-lines`, { lines: [{ speaker: 'no text' }] })).status).toBe(400);
  });
});
