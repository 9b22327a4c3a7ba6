import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../src/server.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from './harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

async function as(person: Person) {
  const session = await sessionFor(server, person);
  return { ...session, post: (path: string, body: unknown) => call(server, path, { method: 'POST', body, token: session.accessToken, org: ACME }) };
}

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
