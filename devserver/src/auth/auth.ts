import { randomBytes, randomInt } from 'node:crypto';
import type { App } from '../core/app.ts';
import { type Ctx, HttpError, badRequest, conflict, forbidden, unauthorized } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { digest, hashPassword, sameDigest, verifyPassword } from './passwords.ts';
import { checkSecondFactor, closeChallenge, failChallenge, findChallenge, newRecoveryCodes, openChallenge } from './second_factor.ts';
import { activeSessionsOf, openSession, publicUser, revokeSessions, rotateSession, sessionOfRefreshToken } from './sessions.ts';
import type { User } from './records.ts';
import { manualSetupKey, newTotpSecret, otpauthUrl, verifyTotp } from './totp.ts';
import { Fields } from '../core/validate.ts';

export const PASSWORD_MIN = 12;
const RESET_CODE_TTL_MS = 15 * 60_000;
const RESET_ATTEMPTS = 5;
export const ISSUER = 'Zentrova One';

const challengeExpired = () => unauthorized('Invalid or expired authentication challenge', 'MFA_CHALLENGE_INVALID');
const badCode = () => badRequest('Invalid or expired code', 'INVALID_CODE');

/** The sign-in answer for a user whose password was right. */
async function signInResult(app: App, ctx: Ctx, user: User) {
  if (user.mfaEnabled) return { mfaRequired: true, mfaToken: openChallenge(app, user.id, 'verify') };
  if (user.mfaRequired) return { mfaEnrollRequired: true, mfaToken: openChallenge(app, user.id, 'enroll') };
  return { tokens: await openSession(app, ctx, user), user: publicUser(user) };
}

const tooMany = (wait: number) => new HttpError(429, 'Too many requests, please try again later', 'TOO_MANY_REQUESTS', { 'Retry-After': String(wait) });

function throttle(app: App, ctx: Ctx): void {
  const wait = app.loginLimiter.retryAfter(ctx.ip);
  if (wait > 0) throw tooMany(wait);
}

/**
 * Counts a sign-in attempt as failed before its secret is checked (a 429 past the limit), so a
 * burst of parallel guesses is counted whole; answers how to take it back when it succeeds.
 */
function countAttempt(app: App, ctx: Ctx): () => void {
  const at = Date.now();
  const wait = app.loginLimiter.take(ctx.ip, at);
  if (wait > 0) throw tooMany(wait);
  return () => app.loginLimiter.forgive(ctx.ip, at);
}

/** A hash no password matches, checked for unknown accounts so they answer as slowly as known ones. */
let dummyHash: Promise<string> | undefined;
const unknownAccountHash = () => (dummyHash ??= hashPassword(randomBytes(32).toString('hex')));

/** Registration, password sign-in, both second-factor steps, refresh, logout and password reset. */
export function registerAuthRoutes(router: Router, app: App): void {
  const { store } = app;

  router.post('/auth/register', async (ctx) => {
    const f = new Fields(await ctx.json());
    const email = f.email();
    const password = f.password('password', PASSWORD_MIN);
    const firstName = f.text('firstName', { max: 100 });
    const lastName = f.text('lastName', { max: 100 });
    f.check();
    if (store.users.byEmail(email)) throw conflict('Email already in use', 'EMAIL_IN_USE');
    const user = store.users.insert({
      email, firstName, lastName, avatarFileId: null, active: true, mustChangePassword: false,
      passwordHash: await hashPassword(password), mfaRequired: true, mfaEnabled: false, mfaEnabledAt: null,
      totpSecret: null, lastTotpStep: -1, recoveryCodes: [], pendingTotpSecret: null,
      preferences: { showCodeWorkspace: false, aiMomEnabled: true }, createdAt: new Date().toISOString(),
    });
    return signInResult(app, ctx, user);
  });

  router.post('/auth/login', async (ctx) => {
    throttle(app, ctx);
    const f = new Fields(await ctx.json());
    const email = f.email();
    const password = f.text('password', { max: 256, trim: false });
    f.check();
    const succeeded = countAttempt(app, ctx);
    const user = store.users.byEmail(email);
    const matches = await verifyPassword(password, user?.passwordHash ?? (await unknownAccountHash()));
    if (!user || !matches) throw unauthorized('Invalid credentials', 'INVALID_CREDENTIALS');
    succeeded();
    if (!user.active) throw forbidden('Account is inactive', 'ACCOUNT_INACTIVE');
    return signInResult(app, ctx, user);
  });

  router.post('/auth/mfa/verify', async (ctx) => {
    throttle(app, ctx);
    const f = new Fields(await ctx.json());
    const token = f.text('mfaToken', { max: 200 });
    const code = f.text('code', { max: 20 });
    f.check();
    const challenge = findChallenge(app, token, 'verify');
    const user = challenge && store.users.get(challenge.userId);
    if (!challenge || !user) throw challengeExpired();
    const succeeded = countAttempt(app, ctx);
    if (!checkSecondFactor(app, user, code)) {
      failChallenge(app, challenge);
      throw badCode();
    }
    succeeded();
    closeChallenge(app, challenge);
    const fresh = store.users.get(user.id)!;
    return { tokens: await openSession(app, ctx, fresh), user: publicUser(fresh) };
  });

  /** Enrolment challenges need the password again, so a stolen mfaToken alone is not enough. */
  async function enrolment(ctx: Ctx, needCode: boolean) {
    const f = new Fields(await ctx.json());
    const token = f.text('mfaToken', { max: 200 });
    const password = f.text('password', { max: 256, trim: false });
    const code = needCode ? f.pattern('code', /^\d{6}$/, 'a 6-digit code') : '';
    f.check();
    const challenge = findChallenge(app, token, 'enroll');
    const user = challenge && store.users.get(challenge.userId);
    if (!challenge || !user) throw challengeExpired();
    if (!(await verifyPassword(password, user.passwordHash))) {
      failChallenge(app, challenge);
      throw unauthorized('Invalid credentials', 'INVALID_CREDENTIALS');
    }
    return { challenge, user, code };
  }

  router.post('/auth/mfa/enroll/setup', async (ctx) => {
    const { challenge, user } = await enrolment(ctx, false);
    const secret = newTotpSecret();
    store.mfaChallenges.update(challenge.id, { pendingSecret: secret });
    return { otpauthUrl: otpauthUrl(ISSUER, user.email, secret), secret, manualSetupKey: manualSetupKey(secret) };
  });

  router.post('/auth/mfa/enroll/verify', async (ctx) => {
    const { challenge, user, code } = await enrolment(ctx, true);
    const step = challenge.pendingSecret ? verifyTotp(challenge.pendingSecret, code, Date.now() / 1000) : null;
    if (step === null) {
      failChallenge(app, challenge);
      throw badCode();
    }
    const recoveryCodes = newRecoveryCodes();
    const enrolled = store.users.update(user.id, {
      mfaEnabled: true, mfaEnabledAt: new Date().toISOString(), totpSecret: challenge.pendingSecret, lastTotpStep: step,
      recoveryCodes: recoveryCodes.map((c) => digest(c)),
    })!;
    closeChallenge(app, challenge);
    return { tokens: await openSession(app, ctx, enrolled), recoveryCodes, user: publicUser(enrolled) };
  });

  router.post('/auth/refresh', async (ctx) => {
    const f = new Fields(await ctx.json());
    const refreshToken = f.text('refreshToken', { max: 500 });
    f.check();
    const tokens = await rotateSession(app, refreshToken);
    if (!tokens) throw unauthorized('Invalid or expired refresh token', 'INVALID_REFRESH_TOKEN');
    return tokens;
  });

  router.post('/auth/logout', async (ctx) => {
    const body = await ctx.json();
    const session = typeof body.refreshToken === 'string' ? sessionOfRefreshToken(app, body.refreshToken) : undefined;
    if (session) revokeSessions(app, [session]);
    return undefined;
  });

  router.post('/auth/forgot-password', async (ctx) => {
    throttle(app, ctx);
    const f = new Fields(await ctx.json());
    const email = f.email();
    f.check();
    const user = store.users.byEmail(email);
    // The answer is the same whether or not the account exists.
    if (!user?.active) return undefined;
    for (const old of store.resetCodes.list((r) => r.userId === user.id)) store.resetCodes.remove(old.id);
    const code = String(randomInt(0, 1_000_000)).padStart(6, '0');
    store.resetCodes.insert({ userId: user.id, codeDigest: digest(code), expiresAt: Date.now() + RESET_CODE_TTL_MS, attempts: 0 });
    store.outbox.insert({ to: user.email, subject: 'Your Zentrova One password reset code', code, sentAt: new Date().toISOString() });
    return undefined;
  });

  router.post('/auth/reset-password', async (ctx) => {
    throttle(app, ctx);
    const f = new Fields(await ctx.json());
    const email = f.email();
    const code = f.pattern('code', /^\d{6}$/, 'a 6-digit code');
    const newPassword = f.password('newPassword', PASSWORD_MIN);
    f.check();
    const succeeded = countAttempt(app, ctx);
    const user = store.users.byEmail(email);
    const reset = user && store.resetCodes.find((r) => r.userId === user.id);
    if (!user || !reset || reset.expiresAt <= Date.now() || reset.attempts >= RESET_ATTEMPTS) {
      throw badRequest('Invalid or expired reset code', 'INVALID_RESET_CODE');
    }
    if (!sameDigest(code, reset.codeDigest)) {
      store.resetCodes.update(reset.id, { attempts: reset.attempts + 1 });
      throw badRequest('Invalid or expired reset code', 'INVALID_RESET_CODE');
    }
    succeeded();
    store.resetCodes.remove(reset.id);
    store.users.update(user.id, { passwordHash: await hashPassword(newPassword), mustChangePassword: false });
    app.hub.toUser(user.id, 'user.updated', { userId: user.id, allSessionsRevoked: true });
    revokeSessions(app, activeSessionsOf(app, user.id));
    return undefined;
  });
}
