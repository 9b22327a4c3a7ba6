import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

async function as(person: Person) {
  const session = await sessionFor(server, person);
  return {
    ...session,
    post: (path: string, body: unknown) => call(server, path, { method: 'POST', body, token: session.accessToken, org: ACME }),
    get: (path: string, org = ACME) => call(server, path, { token: session.accessToken, org }),
  };
}

const WEEKLY_SYNC = '76c8104a-c7c9-47d0-a0d1-4dde147b27ca';

describe('calls started from a conversation', () => {
  it.each([
    ['/meetings', 'video'],
    ['/meetings/voice-rooms', 'voice'],
  ])('%s creates a %s call with the caller and the invitees', async (path, type) => {
    const mike = await as('member');
    const mona = await sessionFor(server, 'manager');
    const { status, body } = await mike.post(path, { title: 'general video call', inviteeIds: [mona.userId, mona.userId, mike.userId], call: true });
    expect(status).toBe(201);
    expect(body).toMatchObject({ type, title: 'general video call', call: true, participantIds: [mike.userId, mona.userId] });
    expect(typeof body.id).toBe('string');
  });

  it('starts a call with nobody invited', async () => {
    const mike = await as('member');
    expect((await mike.post('/meetings/voice-rooms', { title: 'solo', inviteeIds: [], call: true })).status).toBe(201);
  });

  it.each([
    ['an invitee outside the organisation', { title: 'x', inviteeIds: ['not-a-member'] }, 400],
    ['no title', { inviteeIds: [] }, 400],
    ['invitees that are not a list', { title: 'x', inviteeIds: 'everyone' }, 400],
  ])('refuses %s', async (_name, body, status) => {
    const mike = await as('member');
    expect((await mike.post('/meetings', body)).status).toBe(status);
  });

  it('refuses a member without the permission to create meetings with a 403', async () => {
    const guest = await as('guest');
    expect((await guest.post('/meetings', { title: 'x', inviteeIds: [] })).status).toBe(403);
  });
});

describe('one meeting for its details', () => {
  it.each([
    ['/meetings', false, 'meeting'],
    ['/meetings', true, 'call'],
    ['/meetings/voice-rooms', false, 'voice_room'],
    ['/meetings/voice-rooms', true, 'voice_call'],
  ])('a meeting made by POST %s with call %s reads back as type %s with everyone asked in present', async (path, isCall, type) => {
    const mike = await as('member');
    const mona = await sessionFor(server, 'manager');
    const created = await mike.post(path, { title: 'Design review', inviteeIds: [mona.userId], call: isCall });
    const { status, body } = await mike.get(`/meetings/${created.body.id}`);
    expect(status).toBe(200);
    expect(body).toMatchObject({
      id: created.body.id, title: 'Design review', type, status: 'scheduled', createdBy: mike.userId, isRecording: false,
      invitees: [{ userId: mona.userId }],
      participants: [{ userId: mike.userId, leftAt: null }, { userId: mona.userId, leftAt: null }],
    });
    expect(typeof body.createdAt).toBe('string');
  });

  it('reads a seeded meeting as a meeting hosted by its first participant', async () => {
    const { body } = await (await as('member')).get(`/meetings/${WEEKLY_SYNC}`);
    const owner = await sessionFor(server, 'owner');
    expect(body).toMatchObject({ title: 'Weekly sync', type: 'meeting', createdBy: owner.userId, isRecording: false });
    expect(body.participants).toHaveLength(3);
  });

  it('lets a guest read a meeting they are in', async () => {
    const mona = await as('manager');
    const gary = await as('guest');
    const created = await mona.post('/meetings', { title: 'Guest walkthrough', inviteeIds: [gary.userId] });
    expect((await gary.get(`/meetings/${created.body.id}`)).status).toBe(200);
  });

  it.each<[string, Person, string, string | undefined, number]>([
    ['an unknown meeting', 'member', 'no-such-meeting', undefined, 404],
    ['a guest outside the meeting', 'guest', WEEKLY_SYNC, undefined, 404],
    ['another organisation asking for it in its own name', 'borealis', WEEKLY_SYNC, BOREALIS, 404],
    ['another organisation asking in this one\'s name', 'borealis', WEEKLY_SYNC, ACME, 403],
    ['a member without the permission to see meetings', 'candidate', WEEKLY_SYNC, undefined, 403],
  ])('refuses %s', async (_case, person, id, org, status) => {
    expect((await (await as(person)).get(`/meetings/${encodeURIComponent(id)}`, org ?? ACME)).status).toBe(status);
  });
});
