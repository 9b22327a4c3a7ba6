import { extractMeetingJoinToken } from '../../app/bridge';
import { path } from '../../app/api';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import { getMeeting, getMeetingByCode } from '../api';
import { getGuestMeetingInfo } from '../guest_api';
import type { Meeting } from '../api';
import { JOIN_INPUT_TEXT, resolveJoinInput, type JoinLookups } from './join_meeting_input';

const TOKEN = `bV8x.1700000000.${'ab'.repeat(32)}`;
const found = (id: string): Meeting => ({ id, title: id, status: 'started' });

/** Lookups that record the request paths a real client would use. */
function lookups(over: Partial<JoinLookups> = {}) {
  const paths: string[] = [];
  const l: JoinLookups = {
    extractToken: extractMeetingJoinToken,
    guestInfo: async () => ({ meetingId: 'm_1' }),
    meeting: async (id) => {
      paths.push(path`/meetings/${id}`);
      if (id !== 'm_1') throw new Error('404');
      return found(id);
    },
    byCode: async (code) => {
      paths.push(path`/meetings/code/${code}`);
      if (code !== 'K7M2P4NQ') throw new Error('404');
      return found('by-code');
    },
    ...over,
  };
  return { l, paths };
}

it('reads the example code typed in lower case with a dash as K7M2P4NQ', async () => {
  const { l, paths } = lookups();
  expect(await resolveJoinInput(' k7m2-p4nq ', l)).toEqual({ kind: 'open', meeting: found('by-code') });
  expect(paths).toEqual(['/meetings/code/K7M2P4NQ']);
});

it('offers to continue as a guest when the link is valid but the member cannot open it', async () => {
  const { l } = lookups({ meeting: async () => Promise.reject(new Error('403')) });
  expect(await resolveJoinInput(`https://x.test/join/${TOKEN}`, l)).toEqual({ kind: 'guest-offer', token: TOKEN, error: JOIN_INPUT_TEXT.noAccess });
});

it('an expired link says so', async () => {
  const { l } = lookups({ guestInfo: async () => Promise.reject(new Error('410')) });
  expect(await resolveJoinInput(`zentrova-one://join/${TOKEN}`, l)).toEqual({ kind: 'error', error: JOIN_INPUT_TEXT.badLink });
});

describe('through the real meeting calls', () => {
  beforeEach(() => {
    resetFakes();
    installFakeClock();
    installMemoryVault();
    setActiveOrganisation('org-1');
  });

  it.each(['../organisations', '..', 'm_1/../../auth/me', '%2e%2e', 'a b/c'])('typed text %s reaches only /meetings/<one encoded segment>', async (typed) => {
    const server = installFakeRoutes({});
    const real: JoinLookups = { extractToken: extractMeetingJoinToken, guestInfo: getGuestMeetingInfo, meeting: getMeeting, byCode: getMeetingByCode };
    expect(await resolveJoinInput(typed, real)).toEqual({ kind: 'error', error: JOIN_INPUT_TEXT.notFound });
    for (const sent of server.sent) expect(sent.path).toMatch(/^\/meetings\/(code\/)?[^/]+$/);
  });

  it('an ordinary typed id goes out as one encoded segment', async () => {
    const server = installFakeRoutes({});
    const real: JoinLookups = { extractToken: extractMeetingJoinToken, guestInfo: getGuestMeetingInfo, meeting: getMeeting, byCode: getMeetingByCode };
    await resolveJoinInput('a b/c', real);
    expect(server.sent.map((s) => s.path)).toEqual(['/meetings/a%20b%2Fc']);
  });

  it("a hostile meeting id inside a link never leaves /meetings", async () => {
    const server = installFakeRoutes({ [`GET /meetings/public/join/${TOKEN}`]: answer(200, { meetingId: '../auth/me', title: 'x', type: 'meeting', status: 'started' }) });
    const real: JoinLookups = { extractToken: extractMeetingJoinToken, guestInfo: getGuestMeetingInfo, meeting: getMeeting, byCode: getMeetingByCode };
    expect((await resolveJoinInput(`zentrova-one://join/${TOKEN}`, real))?.kind).toBe('guest-offer');
    expect(server.sent.map((s) => `${s.method} ${s.path}`)).toEqual([`GET /meetings/public/join/${TOKEN}`]);
  });
});

it('blank input does nothing', async () => {
  expect(await resolveJoinInput('   ', lookups().l)).toBeNull();
});
