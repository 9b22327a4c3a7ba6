import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Socket } from 'socket.io-client';
import type { RunningServer } from '../../src/server.ts';
import {
  ACME, BOREALIS, call, collect, emitWithAck, memberSocket, nextEvent, sessionFor, startTestServer, type Person,
} from '../harness.ts';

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

async function as(person: Person, org = ACME) {
  const session = await sessionFor(server, person);
  const send = (method: string) => (path: string, body: unknown = {}) => call(server, path, { method, body, token: session.accessToken, org });
  return {
    ...session,
    post: send('POST'),
    put: send('PUT'),
    del: (path: string) => call(server, path, { method: 'DELETE', token: session.accessToken, org }),
    get: (path: string, asOrg = org) => call(server, path, { token: session.accessToken, org: asOrg }),
  };
}

const WEEKLY_SYNC = '76c8104a-c7c9-47d0-a0d1-4dde147b27ca'; // hosted by Olivia, Mona and Mike invited
const settle = () => new Promise((r) => setTimeout(r, 150));

/** Mona hosts a meeting with Gary (a guest member) invited. */
async function monasMeeting(extra: Record<string, unknown> = {}) {
  const mona = await as('manager');
  const gary = await sessionFor(server, 'guest');
  const { body } = await mona.post('/meetings', { title: 'Design review', inviteeIds: [gary.userId], ...extra });
  return body as { id: string; joinCode: string };
}

describe('creating meetings and calls', () => {
  it.each([
    ['/meetings', false, 'meeting'],
    ['/meetings', true, 'call'],
    ['/meetings/voice-rooms', false, 'voice_room'],
    ['/meetings/voice-rooms', true, 'voice_call'],
  ])('POST %s with call %s answers a scheduled meeting of type %s, with the invitees asked in and nobody present yet', async (path, isCall, type) => {
    const mike = await as('member');
    const mona = await sessionFor(server, 'manager');
    const { status, body } = await mike.post(path, { title: 'Design review', inviteeIds: [mona.userId, mona.userId, mike.userId], call: isCall });
    expect(status).toBe(201);
    expect(body).toMatchObject({ title: 'Design review', type, status: 'scheduled', createdBy: mike.userId, isRecording: false, invitees: [{ userId: mona.userId }], participants: [] });
    expect(body).not.toHaveProperty('hostId');
    expect(body).not.toHaveProperty('call');
    expect(body).not.toHaveProperty('participantIds');
    expect(body.joinCode).toMatch(/^[A-Z2-9]{6,10}$/);
    expect((await mike.get(`/meetings/${body.id}`)).body).toEqual(body);
  });

  it('keeps the schedule of a planned meeting', async () => {
    const mike = await as('member');
    const { body } = await mike.post('/meetings', { title: 'Planning', description: 'Q3', scheduledAt: '2030-01-02T10:00:00.000Z', durationMinutes: 45, recurrence: 'weekly' });
    expect(body).toMatchObject({ description: 'Q3', scheduledAt: '2030-01-02T10:00:00.000Z', durationMinutes: 45, recurrence: 'weekly' });
  });

  it.each([
    ['an invitee outside the organisation', { title: 'x', inviteeIds: ['not-a-member'] }],
    ['no title', { inviteeIds: [] }],
    ['invitees that are not a list', { title: 'x', inviteeIds: 'everyone' }],
    ['a start that is not a time', { title: 'x', scheduledAt: 'tomorrow' }],
    ['an unknown repetition', { title: 'x', recurrence: 'hourly' }],
    ['a length of no minutes', { title: 'x', durationMinutes: 0 }],
  ])('refuses %s with a 400 and stores nothing', async (_name, body) => {
    const mike = await as('member');
    const before = server.app.store.meetings.count();
    expect((await mike.post('/meetings', body)).status).toBe(400);
    expect(server.app.store.meetings.count()).toBe(before);
  });

  it('refuses a member without the permission to create meetings with a 403', async () => {
    expect((await (await as('guest')).post('/meetings', { title: 'x', inviteeIds: [] })).status).toBe(403);
  });

  it('tells the invitees so their lists refresh', async () => {
    const mike = await as('member');
    const mona = await memberSocket(server, 'manager', sockets);
    const created = nextEvent(mona.socket, 'meeting.created');
    const { body } = await mike.post('/meetings', { title: 'x', inviteeIds: [mona.userId] });
    expect(await created).toEqual({ id: body.id, meetingId: body.id });
  });
});

describe('who may do what with a meeting', () => {
  // Mona hosts; Adam holds the conduct permission; Gary is invited; Mike is another member; Erin is an
  // external member who was not invited; Bianca belongs to another organisation.
  type Row = [string, Person, string | undefined, Record<string, number>];
  const rows: Row[] = [
    ['the creator', 'manager', undefined, { read: 200, join: 204, share: 200, ticket: 200, invite: 204, end: 204 }],
    ['a holder of the conduct permission', 'admin', undefined, { read: 200, join: 204, share: 200, ticket: 200, invite: 204, end: 204 }],
    ['an invited guest member', 'guest', undefined, { read: 200, join: 204, share: 200, ticket: 200, invite: 403, end: 403 }],
    ['another member of the organisation', 'member', undefined, { read: 200, join: 204, share: 200, ticket: 200, invite: 403, end: 403 }],
    ['an external member who was not invited', 'external', undefined, { read: 404, join: 404, share: 404, ticket: 404, invite: 404, end: 404 }],
    ['a member of another organisation, in its own name', 'borealis', BOREALIS, { read: 404, join: 404, share: 404, ticket: 404, invite: 404, end: 404 }],
    ['a member of another organisation, in this one\'s name', 'borealis', ACME, { read: 403, join: 403, share: 403, ticket: 403, invite: 403, end: 403 }],
  ];
  it.each(rows)('%s', async (_who, person, org, want) => {
    const meeting = await monasMeeting();
    const caller = await as(person, org ?? ACME);
    const mike = await sessionFor(server, 'member');
    const got = {
      read: (await caller.get(`/meetings/${meeting.id}`)).status,
      join: (await caller.post(`/meetings/${meeting.id}/join`)).status,
      share: (await caller.post(`/meetings/${meeting.id}/share-link`)).status,
      ticket: (await caller.post(`/meetings/${meeting.id}/sfu-token`)).status,
      invite: (await caller.post(`/meetings/${meeting.id}/invitees`, { userIds: [mike.userId] })).status,
      end: (await caller.post(`/meetings/${meeting.id}/end`)).status,
    };
    expect(got).toEqual(want);
  });

  it.each([
    ['a meeting id that is not an id', '..%2F..%2Fetc', 400],
    ['an unknown meeting', '00000000-0000-4000-8000-000000000000', 404],
  ])('answers %s', async (_case, id, status) => {
    expect((await (await as('member')).get(`/meetings/${id}`)).status).toBe(status);
  });

  it('refuses a member without the permission to see meetings with a 403', async () => {
    expect((await (await as('candidate')).get(`/meetings/${WEEKLY_SYNC}`)).status).toBe(403);
  });
});

describe('the life of a meeting', () => {
  it('starts when the first person joins, marks who left, and ends for everyone still present', async () => {
    const meeting = await monasMeeting();
    const mona = await as('manager');
    const gary = await as('guest');
    await gary.post(`/meetings/${meeting.id}/join`);
    let read = (await mona.get(`/meetings/${meeting.id}`)).body;
    expect(read).toMatchObject({ status: 'started', participants: [{ userId: gary.userId, leftAt: null }] });
    expect(typeof read.startedAt).toBe('string');
    await mona.post(`/meetings/${meeting.id}/join`);
    await gary.post(`/meetings/${meeting.id}/leave`);
    read = (await mona.get(`/meetings/${meeting.id}`)).body;
    expect(typeof read.participants.find((p: any) => p.userId === gary.userId).leftAt).toBe('string');
    expect(read.participants.find((p: any) => p.userId === mona.userId).leftAt).toBeNull();
    expect((await mona.post(`/meetings/${meeting.id}/end`)).status).toBe(204);
    read = (await mona.get(`/meetings/${meeting.id}`)).body;
    expect(read.status).toBe('ended');
    expect(typeof read.endedAt).toBe('string');
    expect(read.participants.every((p: any) => typeof p.leftAt === 'string')).toBe(true);
    expect((await gary.post(`/meetings/${meeting.id}/join`)).status).toBe(409);
    expect((await gary.post(`/meetings/${meeting.id}/sfu-token`)).status).toBe(409);
  });

  it('ends a one-to-one call with "participant_left" when the other side leaves', async () => {
    const mike = await as('member');
    const mona = await memberSocket(server, 'manager', sockets);
    const { body } = await mike.post('/meetings/voice-rooms', { title: 'call', inviteeIds: [mona.userId], call: true });
    expect((await emitWithAck(mona.socket, 'join-meeting', body.id)).ok).toBe(true);
    await mike.post(`/meetings/${body.id}/join`);
    await call(server, `/meetings/${body.id}/join`, { method: 'POST', token: mona.accessToken, org: ACME });
    const ended = nextEvent(mona.socket, 'meeting.ended');
    await mike.post(`/meetings/${body.id}/leave`);
    expect(await ended).toEqual({ id: body.id, meetingId: body.id, reason: 'participant_left' });
    expect((await mike.get(`/meetings/${body.id}`)).body.status).toBe('ended');
  });

  it('keeps a group call running when one of three leaves', async () => {
    const mike = await as('member');
    const mona = await as('manager');
    const olivia = await sessionFor(server, 'owner');
    const { body } = await mike.post('/meetings', { title: 'group', inviteeIds: [mona.userId, olivia.userId], call: true });
    await mike.post(`/meetings/${body.id}/join`);
    await mona.post(`/meetings/${body.id}/join`);
    await mike.post(`/meetings/${body.id}/leave`);
    expect((await mike.get(`/meetings/${body.id}`)).body.status).toBe('started');
  });

  it('answers a relay ticket signed with the server\'s secret, naming the member and the meeting', async () => {
    const { readRelayTicket } = await import('../../src/meetings/join_tokens.ts');
    const meeting = await monasMeeting();
    const gary = await as('guest');
    const { body } = await gary.post(`/meetings/${meeting.id}/sfu-token`);
    expect(Object.keys(body)).toEqual(['token']);
    expect(await readRelayTicket(server.app.config.callSecret, body.token)).toEqual({ meetingId: meeting.id, userId: gary.userId, name: 'Gary Guest', guest: false });
    expect(await readRelayTicket('another secret', body.token)).toBeNull();
  });

  it('lists what the caller may open, and deletes only ended meetings the caller ran', async () => {
    const meeting = await monasMeeting();
    const erin = await as('external');
    const mike = await as('member');
    expect((await erin.get('/meetings')).body).toEqual([]);
    expect((await mike.get('/meetings')).body.map((m: any) => m.id).sort()).toEqual([meeting.id, WEEKLY_SYNC].sort());
    const mona = await as('manager');
    await mona.post(`/meetings/${meeting.id}/end`);
    expect((await mike.del('/meetings/ended')).status).toBe(204);
    expect((await mike.get(`/meetings/${meeting.id}`)).status).toBe(200);
    await mona.del('/meetings/ended');
    expect((await mike.get(`/meetings/${meeting.id}`)).status).toBe(404);
  });
});

describe('join codes', () => {
  it.each<[string, (code: string) => string, Person, number]>([
    ['its own code', (code) => code, 'member', 200],
    ['a code of the wrong shape', () => 'ab-c1', 'member', 400],
    ['a code with 0 or 1', () => 'ABCDEF01', 'member', 400],
    ['an unknown code', () => 'ZZZZZZZZ', 'member', 404],
    ['a code of a meeting the caller may not open', (code) => code, 'external', 404],
  ])('a lookup by %s', async (_case, codeOf, person, status) => {
    const meeting = await monasMeeting();
    expect((await (await as(person)).get(`/meetings/code/${encodeURIComponent(codeOf(meeting.joinCode))}`)).status).toBe(status);
  });
});

describe('calendar and availability', () => {
  it('answers the planned meetings within the window as calendar events', async () => {
    const mike = await as('member');
    const { body } = await mike.post('/meetings', { title: 'Planning', scheduledAt: '2030-01-02T10:00:00.000Z' });
    await mike.post('/meetings', { title: 'Later', scheduledAt: '2031-01-02T10:00:00.000Z' });
    const events = await mike.get('/meetings/calendar/events?from=2030-01-01T00:00:00.000Z&to=2030-12-31T00:00:00.000Z');
    expect(events.body).toEqual([{ id: body.id, sourceId: body.id, title: 'Planning', startsAt: '2030-01-02T10:00:00.000Z' }]);
    expect((await mike.get('/meetings/calendar/events?from=soon')).status).toBe(400);
  });

  it('answers who is busy in the window', async () => {
    const mike = await as('member');
    const mona = await sessionFor(server, 'manager');
    const olivia = await sessionFor(server, 'owner');
    await mike.post('/meetings', { title: 'Busy', scheduledAt: '2030-01-02T10:00:00.000Z', durationMinutes: 60, inviteeIds: [mona.userId] });
    const q = (from: string, to: string) => `/meetings/calendar/availability?userIds=${mona.userId}&userIds=${olivia.userId}&from=${from}&to=${to}`;
    expect((await mike.get(q('2030-01-02T10:30:00.000Z', '2030-01-02T12:00:00.000Z'))).body).toEqual({ intervals: [{ userIds: [mona.userId] }] });
    expect((await mike.get(q('2030-01-02T11:00:00.000Z', '2030-01-02T12:00:00.000Z'))).body).toEqual({ intervals: [] });
    expect((await mike.get('/meetings/calendar/availability?userIds=not-a-member')).status).toBe(400);
  });
});

describe('live events of a meeting', () => {
  it('reach the meeting room, and not members who may not join it', async () => {
    const meeting = await monasMeeting();
    const gary = await memberSocket(server, 'guest', sockets);
    const erin = await memberSocket(server, 'external', sockets);
    const bianca = await memberSocket(server, 'borealis', sockets, BOREALIS);
    expect((await emitWithAck(gary.socket, 'join-meeting', meeting.id)).ok).toBe(true);
    expect((await emitWithAck(erin.socket, 'join-meeting', meeting.id)).ok).toBe(false);
    expect((await emitWithAck(bianca.socket, 'join-meeting', meeting.id)).ok).toBe(false);
    const leaks = [...collect(erin.socket, 'meeting.participant.joined'), ...collect(bianca.socket, 'meeting.participant.joined')];
    const seen = { joined: collect(gary.socket, 'meeting.participant.joined'), started: collect(gary.socket, 'meeting.started') };
    const mona = await as('manager');
    await mona.post(`/meetings/${meeting.id}/join`);
    const shared = nextEvent(gary.socket, 'meeting.screen.shared');
    await mona.post(`/meetings/${meeting.id}/screen-share`, { isScreenSharing: true });
    expect(await shared).toEqual({ meetingId: meeting.id, userId: mona.userId, isScreenSharing: true });
    const invited = nextEvent(gary.socket, 'meeting.participants.invited');
    await mona.post(`/meetings/${meeting.id}/invitees`, { userIds: [(await sessionFor(server, 'member')).userId] });
    expect(await invited).toEqual({ id: meeting.id, meetingId: meeting.id });
    const ended = nextEvent(gary.socket, 'meeting.ended');
    await mona.post(`/meetings/${meeting.id}/end`);
    expect(await ended).toEqual({ id: meeting.id, meetingId: meeting.id, reason: 'ended' });
    await settle();
    expect(seen.joined).toEqual([{ meetingId: meeting.id, userId: mona.userId }]);
    expect(seen.started).toEqual([{ id: meeting.id, meetingId: meeting.id }]);
    expect(leaks).toEqual([]);
  });

  it('test control ends a meeting and drops a member\'s sockets in its room', async () => {
    const gary = await memberSocket(server, 'guest', sockets);
    const meeting = await monasMeeting();
    await emitWithAck(gary.socket, 'join-meeting', meeting.id);
    const ended = nextEvent(gary.socket, 'meeting.ended');
    expect((await call(server, `/__control/meetings/${meeting.id}/end`, { body: { reason: 'host_left' } })).status).toBe(204);
    expect(await ended).toMatchObject({ reason: 'host_left' });
    const dropped = nextEvent(gary.socket, 'disconnect');
    expect((await call(server, `/__control/meetings/${meeting.id}/drop`, { body: { email: 'gary.guest@acme.test' } })).body).toEqual({ disconnected: 1 });
    await dropped;
    expect((await call(server, '/__control/meetings/..%2Fx/end', { body: {} })).status).toBe(400);
  });
});
