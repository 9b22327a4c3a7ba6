import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { base32Decode, totp } from '../../src/auth/totp.ts';
import { PEOPLE, call, codeOf, connectSocket, connected, decodeJwt, emitWithAck, nextEvent, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer({ loginFailureLimit: 8 });
});
afterAll(() => server.close());
beforeEach(() => server.reset());

const login = (person: Person, password: string = PEOPLE[person].password) =>
  call(server, '/auth/login', { body: { email: PEOPLE[person].email, password }, headers: { 'x-device-name': 'Desktop app (Linux)' } });

async function signIn(person: Person) {
  const challenge = await login(person);
  const verified = await call(server, '/auth/mfa/verify', {
    body: { mfaToken: challenge.body.mfaToken, code: codeOf(PEOPLE[person].totpSecret!) },
    headers: { 'x-device-name': 'Desktop app (Linux)' },
  });
  expect(verified.status).toBe(200);
  return verified.body.tokens as { accessToken: string; refreshToken: string; expiresIn: number };
}

describe('guessing passwords', () => {
  it('counts sixty parallel wrong passwords whole: as many 401 as the limit allows, 429 for the rest', async () => {
    const answers = await Promise.all(Array.from({ length: 60 }, () => login('member', 'wrong-password')));
    const statuses = answers.map((a) => a.status).sort();
    expect(statuses).toEqual([...Array(8).fill(401), ...Array(52).fill(429)]);
  });

  it('forgives a successful sign-in: the limit counts failures only', async () => {
    for (let i = 0; i < 7; i++) expect((await login('member', 'wrong-password')).status).toBe(401);
    for (let i = 0; i < 3; i++) expect((await login('candidate')).status).toBe(200);
    expect((await login('member', 'wrong-password')).status).toBe(401);
    expect((await login('member')).status).toBe(429);
  });

  it('answers an unknown e-mail about as slowly as a known one (the password is checked either way)', async () => {
    const roomy = await startTestServer({ loginFailureLimit: 1000 });
    try {
      const timed = async (email: string) => {
        const start = performance.now();
        const answer = await call(roomy, '/auth/login', { body: { email, password: 'wrong-password' } });
        expect(answer.status).toBe(401);
        return performance.now() - start;
      };
      const known: number[] = [];
      const unknown: number[] = [];
      for (let i = 0; i < 7; i++) {
        known.push(await timed(PEOPLE.member.email));
        unknown.push(await timed(`nobody${i}@acme.test`));
      }
      const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;
      // Without a check for unknown accounts they answer twenty times faster; a wide margin keeps a busy machine out of it.
      expect(median(unknown) / median(known)).toBeGreaterThan(0.3);
    } finally {
      await roomy.close();
    }
  });
});

describe('login answers', () => {
  it.each([
    ['member', 'a two-factor challenge', { mfaRequired: true, mfaToken: expect.any(String) }],
    ['guest', 'an enrolment demand', { mfaEnrollRequired: true, mfaToken: expect.any(String) }],
    ['candidate', 'tokens', { tokens: { accessToken: expect.any(String), refreshToken: expect.any(String), expiresIn: 900 }, user: expect.objectContaining({ email: PEOPLE.candidate.email }) }],
  ] as const)('the %s gets %s', async (person, _what, want) => {
    const answer = await login(person);
    expect(answer.status).toBe(200);
    expect(answer.body).toEqual(want);
  });

  it.each([
    ['a wrong password', { email: PEOPLE.member.email, password: 'not-the-password' }],
    ['an unknown account', { email: 'nobody@acme.test', password: 'whatever-password' }],
  ])('refuses %s with "Invalid credentials"', async (_case, body) => {
    const answer = await call(server, '/auth/login', { body });
    expect(answer).toMatchObject({ status: 401, body: { message: 'Invalid credentials', code: 'INVALID_CREDENTIALS' } });
  });

  it('answers a burst of failed logins from one address with 429 and Retry-After', async () => {
    for (let i = 0; i < 8; i++) expect((await login('member', 'wrong-password')).status).toBe(401);
    const answer = await login('member');
    expect(answer.status).toBe(429);
    expect(Number(answer.headers.get('retry-after'))).toBeGreaterThan(0);
    expect(answer.body.code).toBe('TOO_MANY_REQUESTS');
  });

  it('issues an access token carrying sub, sid and an exp 900 s ahead', async () => {
    const tokens = await signIn('member');
    const claims = decodeJwt(tokens.accessToken);
    expect(claims.sub).toBe(server.app.store.users.byEmail(PEOPLE.member.email)!.id);
    expect(typeof claims.sid).toBe('string');
    expect(claims.exp - claims.iat).toBe(900);
  });
});

describe('second factor', () => {
  it('accepts an authenticator code once per step', async () => {
    const first = await login('member');
    const code = codeOf(PEOPLE.member.totpSecret);
    expect((await call(server, '/auth/mfa/verify', { body: { mfaToken: first.body.mfaToken, code } })).status).toBe(200);
    const second = await login('member');
    const replay = await call(server, '/auth/mfa/verify', { body: { mfaToken: second.body.mfaToken, code } });
    expect(replay).toMatchObject({ status: 400, body: { message: 'Invalid or expired code' } });
  });

  it('accepts a recovery code once, typed in any case', async () => {
    const code = PEOPLE.member.recovery[0];
    const first = await login('member');
    const used = await call(server, '/auth/mfa/verify', { body: { mfaToken: first.body.mfaToken, code: code.toLowerCase() } });
    expect(used.status).toBe(200);
    expect(used.body.tokens.accessToken).toBeTruthy();
    const again = await login('member');
    const reused = await call(server, '/auth/mfa/verify', { body: { mfaToken: again.body.mfaToken, code } });
    expect(reused.status).toBe(400);
    const status = await call(server, '/auth/mfa', { token: used.body.tokens.accessToken });
    expect(status.body).toMatchObject({ enabled: true, required: true, recoveryCodesRemaining: 1 });
  });

  it.each([
    ['an unknown challenge', 'made-up-token'],
    ['an empty challenge', ''],
  ])('answers %s as an expired authentication challenge', async (_case, mfaToken) => {
    const answer = await call(server, '/auth/mfa/verify', { body: { mfaToken, code: '123456' } });
    if (mfaToken) expect(answer).toMatchObject({ status: 401, body: { message: expect.stringMatching(/authentication challenge/i) } });
    else expect(answer.status).toBe(400);
  });

  it('closes a challenge after five wrong codes', async () => {
    const challenge = await login('member');
    for (let i = 0; i < 5; i++) await call(server, '/auth/mfa/verify', { body: { mfaToken: challenge.body.mfaToken, code: '000000' } });
    const answer = await call(server, '/auth/mfa/verify', { body: { mfaToken: challenge.body.mfaToken, code: codeOf(PEOPLE.member.totpSecret) } });
    expect(answer.status).toBe(401);
  });

  it('enrols an authenticator: set-up with the password, then a code, then recovery codes that work once', async () => {
    const demand = await login('guest');
    const wrong = await call(server, '/auth/mfa/enroll/setup', { body: { mfaToken: demand.body.mfaToken, password: 'not-it-at-all' } });
    expect(wrong.status).toBe(401);
    const setup = await call(server, '/auth/mfa/enroll/setup', { body: { mfaToken: demand.body.mfaToken, password: PEOPLE.guest.password } });
    expect(setup.status).toBe(200);
    expect(setup.body.otpauthUrl).toMatch(/^otpauth:\/\/totp\/Zentrova%20One:gary\.guest%40acme\.test\?secret=[A-Z2-7]+&issuer=Zentrova%20One/);
    expect(setup.body.manualSetupKey.replace(/ /g, '')).toBe(setup.body.secret);
    const code = totp(base32Decode(setup.body.secret)!, Date.now() / 1000);
    const verify = await call(server, '/auth/mfa/enroll/verify', { body: { mfaToken: demand.body.mfaToken, password: PEOPLE.guest.password, code } });
    expect(verify.status).toBe(200);
    expect(verify.body.tokens.accessToken).toBeTruthy();
    expect(verify.body.recoveryCodes).toHaveLength(10);
    expect(verify.body.recoveryCodes[0]).toMatch(/^[A-Z0-9]{4}-[A-Z0-9]{4}-[A-Z0-9]{4}$/);
    const next = await login('guest');
    expect(next.body.mfaRequired).toBe(true);
    const recovered = await call(server, '/auth/mfa/verify', { body: { mfaToken: next.body.mfaToken, code: verify.body.recoveryCodes[0] } });
    expect(recovered.status).toBe(200);
  });
});

describe('tokens and sessions', () => {
  it('rotates the refresh token: the old one fails after use', async () => {
    const tokens = await signIn('member');
    const rotated = await call(server, '/auth/refresh', { body: { refreshToken: tokens.refreshToken } });
    expect(rotated.status).toBe(200);
    expect(rotated.body).toEqual({ accessToken: expect.any(String), refreshToken: expect.any(String), expiresIn: 900 });
    expect(rotated.body.refreshToken).not.toBe(tokens.refreshToken);
    expect((await call(server, '/auth/refresh', { body: { refreshToken: tokens.refreshToken } })).status).toBe(401);
    expect((await call(server, '/auth/refresh', { body: { refreshToken: rotated.body.refreshToken } })).status).toBe(200);
  });

  it('logout ends the session: its tokens stop working', async () => {
    const tokens = await signIn('member');
    expect((await call(server, '/auth/logout', { body: { refreshToken: tokens.refreshToken }, token: tokens.accessToken })).status).toBe(204);
    expect((await call(server, '/auth/me', { token: tokens.accessToken })).status).toBe(401);
    expect((await call(server, '/auth/refresh', { body: { refreshToken: tokens.refreshToken } })).status).toBe(401);
  });

  it('lists sessions with the device name and revokes one', async () => {
    const tokens = await signIn('member');
    const list = await call(server, '/auth/sessions', { token: tokens.accessToken });
    expect(list.body).toEqual([expect.objectContaining({ deviceName: 'Desktop app (Linux)', ipAddress: expect.any(String), expiresAt: expect.any(String) })]);
    expect((await call(server, `/auth/sessions/${list.body[0].id}`, { method: 'DELETE', token: tokens.accessToken })).status).toBe(204);
    expect((await call(server, '/auth/me', { token: tokens.accessToken })).status).toBe(401);
  });

  it('a token expired by the test control answers 401 until refreshed', async () => {
    const tokens = await signIn('member');
    await call(server, '/__control/expire-token', { body: { accessToken: tokens.accessToken } });
    expect((await call(server, '/auth/me', { token: tokens.accessToken })).body.code).toBe('TOKEN_EXPIRED');
    const rotated = await call(server, '/auth/refresh', { body: { refreshToken: tokens.refreshToken } });
    expect((await call(server, '/auth/me', { token: rotated.body.accessToken })).status).toBe(200);
  });
});

describe('passwords', () => {
  it('a forced change clears mustChangePassword, revokes the other sessions and tells them by user.updated', async () => {
    const first = await signIn('external');
    const second = await call(server, '/auth/mfa/verify', {
      body: { mfaToken: (await login('external')).body.mfaToken, code: PEOPLE.external.recovery[0] },
    });
    const other = second.body.tokens;
    expect((await call(server, '/auth/me', { token: first.accessToken })).body.mustChangePassword).toBe(true);
    const socket = connectSocket(server, other.accessToken);
    await connected(socket);
    expect(await emitWithAck(socket, 'join-user')).toEqual({ ok: true });
    const updated = nextEvent(socket, 'user.updated');
    const change = await call(server, '/auth/change-password', {
      token: first.accessToken,
      body: { currentPassword: PEOPLE.external.password, newPassword: 'A-brand-new-password-1', mfaCode: codeOf(PEOPLE.external.totpSecret, 1) },
    });
    expect(change.status).toBe(204);
    const me = decodeJwt(first.accessToken);
    expect(await updated).toMatchObject({ userId: me.sub, allSessionsRevoked: true, keptSessionId: me.sid });
    expect((await call(server, '/auth/me', { token: first.accessToken })).body.mustChangePassword).toBe(false);
    expect((await call(server, '/auth/me', { token: other.accessToken })).status).toBe(401);
    socket.close();
  });

  it.each([
    ['a wrong current password', { currentPassword: 'wrong-password-x', newPassword: 'Another-password-22' }, 'Current password is incorrect'],
    ['a short new password', { currentPassword: PEOPLE.candidate.password, newPassword: 'short' }, 'newPassword must be longer than or equal to 12 characters'],
  ])('refuses a change with %s', async (_case, body, message) => {
    const tokens = (await login('candidate')).body.tokens;
    const answer = await call(server, '/auth/change-password', { token: tokens.accessToken, body });
    expect(answer).toMatchObject({ status: 400, body: { message } });
  });

  it('resets a forgotten password with the six-digit code, once', async () => {
    expect((await call(server, '/auth/forgot-password', { body: { email: PEOPLE.candidate.email } })).status).toBe(204);
    expect((await call(server, '/auth/forgot-password', { body: { email: 'nobody@acme.test' } })).status).toBe(204);
    const { code } = (await call(server, `/__control/reset-code?email=${encodeURIComponent(PEOPLE.candidate.email)}`)).body;
    expect(code).toMatch(/^\d{6}$/);
    const wrong = code === '000000' ? '111111' : '000000';
    const bad = await call(server, '/auth/reset-password', { body: { email: PEOPLE.candidate.email, code: wrong, newPassword: 'Fresh-password-2026' } });
    expect(bad).toMatchObject({ status: 400, body: { message: 'Invalid or expired reset code' } });
    const good = await call(server, '/auth/reset-password', { body: { email: PEOPLE.candidate.email, code, newPassword: 'Fresh-password-2026' } });
    expect(good.status).toBe(204);
    expect((await call(server, '/auth/reset-password', { body: { email: PEOPLE.candidate.email, code, newPassword: 'Other-password-2026' } })).status).toBe(400);
    expect((await login('candidate', 'Fresh-password-2026')).body.tokens).toBeTruthy();
  });

  it('registers a new account that must enrol an authenticator; the same address twice is a conflict', async () => {
    const body = { email: 'New.Person@Acme.test', password: 'Registered-pass-1', firstName: 'New', lastName: 'Person' };
    const first = await call(server, '/auth/register', { body });
    expect(first.body).toEqual({ mfaEnrollRequired: true, mfaToken: expect.any(String) });
    const again = await call(server, '/auth/register', { body });
    expect(again).toMatchObject({ status: 409, body: { message: 'Email already in use' } });
  });
});
