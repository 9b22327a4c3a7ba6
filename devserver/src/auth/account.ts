import type { App } from '../core/app.ts';
import { badRequest, forbidden, notFound } from '../core/http.ts';
import { authenticate } from './guard.ts';
import type { Router } from '../core/router.ts';
import { digest, hashPassword, verifyPassword } from './passwords.ts';
import { checkSecondFactor, newRecoveryCodes } from './second_factor.ts';
import { activeSessionsOf, publicSession, publicUser, revokeSessions } from './sessions.ts';
import type { User } from './records.ts';
import { newTotpSecret, otpauthUrl, verifyTotp } from './totp.ts';
import { Fields, ID_PATTERN } from '../core/validate.ts';
import { ISSUER, PASSWORD_MIN } from './auth.ts';

const wrongPassword = () => badRequest('Current password is incorrect', 'INVALID_PASSWORD');
const wrongCode = () => badRequest('Invalid or expired code', 'INVALID_CODE');

/** The signed-in member's own account: profile, users, sessions, preferences, two-factor settings, password. */
export function registerAccountRoutes(router: Router, app: App): void {
  const { store } = app;

  /** Tells everyone who shares an organisation with the user that it changed. */
  function announceUser(user: User, extra: Record<string, unknown> = {}) {
    app.hub.toUser(user.id, 'user.updated', { userId: user.id, active: user.active, ...extra });
    for (const organisationId of store.memberships.organisationIdsOf(user.id)) app.hub.sync(organisationId, 'user.updated', user.id);
  }

  async function passwordAndCode(userId: string, body: Record<string, unknown>) {
    const f = new Fields(body);
    const password = f.text('password', { max: 256, trim: false });
    const code = f.text('code', { max: 20 });
    f.check();
    const user = store.users.get(userId)!;
    if (!(await verifyPassword(password, user.passwordHash))) throw wrongPassword();
    return { user, code };
  }

  router.get('/auth/me', async (ctx) => publicUser((await authenticate(app, ctx)).user));

  router.patch('/auth/me', async (ctx) => {
    const { user } = await authenticate(app, ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const patch: Partial<User> = {};
    if ('firstName' in body) patch.firstName = f.text('firstName', { max: 100 });
    if ('lastName' in body) patch.lastName = f.text('lastName', { max: 100 });
    if ('avatarFileId' in body) patch.avatarFileId = body.avatarFileId === null ? null : f.pattern('avatarFileId', ID_PATTERN, 'a file id');
    f.check();
    const updated = store.users.update(user.id, patch)!;
    announceUser(updated);
    return publicUser(updated);
  });

  router.get('/auth/users', async (ctx) => {
    const { user } = await authenticate(app, ctx);
    const ids = ctx.query.getAll('ids').flatMap((v) => v.split(',')).filter(Boolean);
    if (ids.length > 100) throw badRequest('ids must contain no more than 100 elements', 'VALIDATION_FAILED');
    // Only people who share an organisation with the caller are visible.
    const mine = new Set(store.memberships.organisationIdsOf(user.id));
    const visible = (u: User) => u.id === user.id || store.memberships.organisationIdsOf(u.id).some((o) => mine.has(o));
    const wanted = new Set(ids);
    return store.users.list((u) => (ids.length === 0 || wanted.has(u.id)) && visible(u)).map(publicUser);
  });

  router.get('/auth/sessions', async (ctx) => {
    const { user } = await authenticate(app, ctx);
    return activeSessionsOf(app, user.id).map(publicSession);
  });

  router.delete('/auth/sessions/:id', async (ctx) => {
    const { user } = await authenticate(app, ctx);
    const session = store.sessions.get(ctx.params.id);
    if (!session || session.userId !== user.id || session.revokedAt) throw notFound('Session not found');
    revokeSessions(app, [session]);
    return undefined;
  });

  router.get('/auth/preferences', async (ctx) => (await authenticate(app, ctx)).user.preferences);

  router.patch('/auth/preferences', async (ctx) => {
    const { user } = await authenticate(app, ctx);
    const f = new Fields(await ctx.json());
    const showCodeWorkspace = f.boolean('showCodeWorkspace');
    const aiMomEnabled = f.boolean('aiMomEnabled');
    f.check();
    const preferences = { ...user.preferences };
    if (showCodeWorkspace !== undefined) preferences.showCodeWorkspace = showCodeWorkspace;
    if (aiMomEnabled !== undefined) preferences.aiMomEnabled = aiMomEnabled;
    return store.users.update(user.id, { preferences })!.preferences;
  });

  router.get('/auth/mfa', async (ctx) => {
    const { user } = await authenticate(app, ctx);
    return { enabled: user.mfaEnabled, enabledAt: user.mfaEnabledAt, required: user.mfaRequired, recoveryCodesRemaining: user.recoveryCodes.length };
  });

  router.post('/auth/mfa/setup', async (ctx) => {
    const { user } = await authenticate(app, ctx);
    const f = new Fields(await ctx.json());
    const password = f.text('password', { max: 256, trim: false });
    f.check();
    if (!(await verifyPassword(password, user.passwordHash))) throw wrongPassword();
    if (user.mfaEnabled) throw badRequest('Two-factor authentication is already enabled', 'MFA_ALREADY_ENABLED');
    const secret = newTotpSecret();
    store.users.update(user.id, { pendingTotpSecret: secret });
    return { secret, otpauthUrl: otpauthUrl(ISSUER, user.email, secret) };
  });

  router.post('/auth/mfa/enable', async (ctx) => {
    const caller = await authenticate(app, ctx);
    const { user, code } = await passwordAndCode(caller.user.id, await ctx.json());
    if (user.mfaEnabled) throw badRequest('Two-factor authentication is already enabled', 'MFA_ALREADY_ENABLED');
    const step = user.pendingTotpSecret ? verifyTotp(user.pendingTotpSecret, code, Date.now() / 1000) : null;
    if (step === null) throw wrongCode();
    const recoveryCodes = newRecoveryCodes();
    store.users.update(user.id, {
      mfaEnabled: true, mfaEnabledAt: new Date().toISOString(), totpSecret: user.pendingTotpSecret, pendingTotpSecret: null,
      lastTotpStep: step, recoveryCodes: recoveryCodes.map((c) => digest(c)),
    });
    return { recoveryCodes };
  });

  router.post('/auth/mfa/disable', async (ctx) => {
    const caller = await authenticate(app, ctx);
    const { user, code } = await passwordAndCode(caller.user.id, await ctx.json());
    if (user.mfaRequired) throw forbidden('Two-factor authentication is required for this account', 'MFA_REQUIRED');
    if (!user.mfaEnabled) throw badRequest('Two-factor authentication is not enabled', 'MFA_NOT_ENABLED');
    if (!checkSecondFactor(app, user, code)) throw wrongCode();
    store.users.update(user.id, { mfaEnabled: false, mfaEnabledAt: null, totpSecret: null, recoveryCodes: [], lastTotpStep: -1 });
    return undefined;
  });

  router.post('/auth/mfa/recovery-codes', async (ctx) => {
    const caller = await authenticate(app, ctx);
    const { user, code } = await passwordAndCode(caller.user.id, await ctx.json());
    if (!user.mfaEnabled) throw badRequest('Two-factor authentication is not enabled', 'MFA_NOT_ENABLED');
    if (!checkSecondFactor(app, user, code)) throw wrongCode();
    const recoveryCodes = newRecoveryCodes();
    store.users.update(user.id, { recoveryCodes: recoveryCodes.map((c) => digest(c)) });
    return { recoveryCodes };
  });

  router.post('/auth/change-password', async (ctx) => {
    const { user, session } = await authenticate(app, ctx);
    const f = new Fields(await ctx.json());
    const currentPassword = f.text('currentPassword', { max: 256, trim: false });
    const newPassword = f.password('newPassword', PASSWORD_MIN);
    const mfaCode = f.text('mfaCode', { max: 20, optional: true });
    f.check();
    if (!(await verifyPassword(currentPassword, user.passwordHash))) throw wrongPassword();
    if (newPassword === currentPassword) throw badRequest('New password must differ from the current password', 'PASSWORD_UNCHANGED');
    if (user.mfaEnabled && !checkSecondFactor(app, user, mfaCode)) throw wrongCode();
    const updated = store.users.update(user.id, { passwordHash: await hashPassword(newPassword), mustChangePassword: false })!;
    // Every other device signs out; this one stays.
    announceUser(updated, { allSessionsRevoked: true, keptSessionId: session.id });
    revokeSessions(app, activeSessionsOf(app, user.id).filter((s) => s.id !== session.id));
    return undefined;
  });
}
