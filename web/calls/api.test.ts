import { setActiveOrganisation } from '../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../app/testing';
import { setTransport } from '../app/api';
import * as api from './api';
import * as guest from './guest_api';
import { isGuestUserId, presentMembers } from './lib/meeting_rules';

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

describe("the members' meeting calls", () => {
  it.each<[string, () => Promise<unknown>, string, unknown]>([
    ['a scheduled meeting', () => api.createMeeting({ title: 'Plan', inviteeIds: ['u2'], call: false, workspaceId: 'w1', scheduledAt: '2026-12-17T09:00:00.000Z', durationMinutes: 45, recurrence: 'weekly' }), 'POST /meetings', { title: 'Plan', inviteeIds: ['u2'], call: false, workspaceId: 'w1', scheduledAt: '2026-12-17T09:00:00.000Z', durationMinutes: 45, recurrence: 'weekly' }],
    ['an instant call sends no time', () => api.createMeeting({ title: 'Call', inviteeIds: ['u2'], call: true }), 'POST /meetings', { title: 'Call', inviteeIds: ['u2'], call: true }],
    ['a voice room sends only its four fields', () => api.createVoiceRoom({ title: 'Voice', inviteeIds: [], call: false, workspaceId: 'w1', description: 'x', scheduledAt: 'y' }), 'POST /meetings/voice-rooms', { title: 'Voice', inviteeIds: [], call: false, workspaceId: 'w1' }],
    ['joining', () => api.joinMeeting('m 1', 'Ann'), 'POST /meetings/m%201/join', { name: 'Ann' }],
    ['inviting', () => api.inviteMeetingParticipants('m1', ['u3']), 'POST /meetings/m1/invitees', { userIds: ['u3'] }],
    ['guest invites', () => api.sendMeetingGuestInvites('m1', ['a@b.c']), 'POST /meetings/m1/guest-invites', { emails: ['a@b.c'] }],
    ['screen share', () => api.setScreenShare('m1', true), 'POST /meetings/m1/screen-share', { isScreenSharing: true }],
    ['a chat message', () => api.createMeetingMessage('m1', { content: 'hi' }), 'POST /meetings/m1/messages', { content: 'hi', attachments: [], replyToId: null }],
    ['a message edit', () => api.updateMeetingMessage('m1', 'a/b', 'fixed'), 'PUT /meetings/m1/messages/a%2Fb', { content: 'fixed' }],
    ['transcript lines', () => api.postMeetingTranscriptLines('m1', [{ text: 'hello', speaker: 'Ann' }]), 'POST /meetings/m1/transcript-lines', { lines: [{ text: 'hello', speaker: 'Ann' }] }],
    ['a raised hand', () => api.updateMeetingRaiseHand('m1', true), 'POST /meetings/m1/raise-hand', { raised: true }],
    ['recording', () => api.setMeetingRecording('m1', false), 'POST /meetings/m1/recording', { recording: false }],
    ['a summary', () => api.summarize('Summarise', 'text'), 'POST /ai/summarize', { prompt: 'Summarise', sourceText: 'text' }],
  ])('%s', async (_name, call, route, body) => {
    const server = installFakeRoutes({ [route]: answer(200, {}) });
    await call();
    const [sent] = server.to(route);
    expect(sent?.body).toEqual(body);
    expect(sent?.headers['x-organisation-id']).toBe('org-1');
  });

  it.each<[string, () => Promise<unknown>, string]>([
    ['calendar events with a range', () => api.getCalendarEvents({ from: '2026-12-01', to: '2026-12-31' }), '/meetings/calendar/events?from=2026-12-01&to=2026-12-31'],
    ['calendar events without one', () => api.getCalendarEvents(), '/meetings/calendar/events'],
    ['availability repeats the user ids', () => api.getMeetingAvailability({ userIds: ['u1', 'u2'], from: 'a', to: 'b' }), '/meetings/calendar/availability?userIds=u1&userIds=u2&from=a&to=b'],
    ['a code is trimmed, upper-cased and encoded', () => api.getMeetingByCode(' abc#23 '), '/meetings/code/ABC%2323'],
    ['messages default to 50', () => api.getMeetingMessages('m1'), '/meetings/m1/messages?limit=50'],
    ['messages from a cursor', () => api.getMeetingMessages('m1', { limit: 20, cursor: 'c 1' }), '/meetings/m1/messages?limit=20&cursor=c+1'],
    ['ended meetings of a workspace', () => api.deleteEndedMeetings('w1'), '/meetings/ended?workspaceId=w1'],
  ])('%s', async (_name, call, path) => {
    const server = installFakeRoutes({});
    await call().catch(() => undefined);
    expect(server.sent[0]?.path).toBe(path);
  });

  it.each([
    ['ab-cd 23', 'ABCD23'],
    [' xyz2345 ', 'XYZ2345'],
    ['abc12', null], // 1 is not in the alphabet
    ['ABCDE', null], // too short
    ['ABCDEFGHJKL', null], // too long
  ])('join code %j normalises to %j', (text, code) => {
    expect(api.normaliseJoinCode(text)).toBe(code);
  });
});

describe("the guests' meeting calls", () => {
  const token = 'bTE.1700000000.' + 'a'.repeat(64);
  const base = `/meetings/public/join/${encodeURIComponent(token)}`;

  it('reads the meeting and joins without any bearer, then acts with the guest ticket', async () => {
    const server = installFakeRoutes({
      [`GET ${base}`]: answer(200, { meetingId: 'm1', title: 'Demo', type: 'meeting', status: 'started' }),
      [`POST ${base}`]: answer(200, { roomId: 'm1', displayName: 'Gus', userId: 'guest.1', token: 'g-token', title: 'Demo', type: 'meeting' }),
      [`POST ${base}/messages`]: answer(200, { id: 'k1' }),
      [`PATCH ${base}/messages/k%2F1`]: answer(204),
    });
    await guest.getGuestMeetingInfo(token);
    const ticket = await guest.joinMeetingAsGuest(token, { name: 'Gus', email: 'gus@example.com' });
    await guest.createGuestMeetingMessage(token, ticket.token, { content: 'hello' });
    await guest.updateGuestMeetingMessage(token, ticket.token, 'k/1', 'edited');
    expect(server.sent.map((s) => [s.method, s.headers.Authorization ?? null, s.headers['x-organisation-id'] ?? null, s.body ?? null])).toEqual([
      ['GET', null, null, null],
      ['POST', null, null, { name: 'Gus', email: 'gus@example.com' }],
      ['POST', 'Bearer g-token', null, { content: 'hello', replyToId: null }],
      ['PATCH', 'Bearer g-token', null, { content: 'edited' }],
    ]);
  });

  it('sends an attachment as form data, the reply id only when replying', async () => {
    const forms: FormData[] = [];
    setTransport(async (request) => {
      forms.push(request.body as FormData);
      return { status: 200, header: () => null, text: async () => '{"id":"k2"}', blob: async () => new Blob() };
    });
    await guest.uploadGuestMeetingAttachment(token, 'g', { file: new Blob(['x']) });
    await guest.uploadGuestMeetingAttachment(token, 'g', { file: new Blob(['x']), content: 'see', replyToId: 'k1' });
    expect(forms.map((f) => [...f.keys()])).toEqual([['file', 'content'], ['file', 'content', 'replyToId']]);
    expect(forms[0]!.get('content')).toBe('');
  });

  it('a guest failure carries the server message', async () => {
    installFakeRoutes({ [`GET ${base}`]: answer(410, { message: ['Link expired', 'ask the host'] }) });
    await expect(guest.getGuestMeetingInfo(token)).rejects.toMatchObject({ status: 410, rawMessage: 'Link expired, ask the host' });
  });

  it('builds file addresses with both parts encoded', () => {
    expect(guest.guestMeetingFileUrl('a.1.b', 'f/1')).toMatch(/\/meetings\/public\/join\/a\.1\.b\/files\/f%2F1$/);
  });

  it.each([
    ['the meeting id of a token', `${btoa('meeting-42').replace(/=+$/, '')}.1.${'a'.repeat(64)}`, 'meeting-42'],
    ['base64url letters', `${btoa('m?>~').replace(/\+/g, '-').replace(/\//g, '_')}.1.x`, 'm?>~'],
    ['a first part that is not base64', `@@@.1.${'a'.repeat(64)}`, null],
    ['a first part of impossible length', 'a.1.x', null],
    ['bytes that are not text', `${btoa('\xff\xfe')}.1.x`, null],
  ])('%s', (_name, token, id) => {
    expect(guest.joinTokenMeetingId(token)).toBe(id);
  });
});

it.each([
  ['guest.1', true],
  ['guest:1', true],
  ['u-guest.1', false],
  ['', false],
])('%j is a guest: %s', (id, isGuest) => {
  expect(isGuestUserId(id)).toBe(isGuest);
});

it('counts present members without either spelling of guest', () => {
  const meeting = { participants: [{ userId: 'u1' }, { userId: 'guest.1' }, { userId: 'guest:2' }, { userId: 'u2', leftAt: '2026-01-01' }] };
  expect(presentMembers(meeting).map((p) => p.userId)).toEqual(['u1']);
});
