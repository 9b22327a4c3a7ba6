import { randomBytes } from 'node:crypto';
import type { App } from '../core/app.ts';
import type { Ctx } from '../core/http.ts';
import { digest, sameDigest } from './passwords.ts';
import type { Session, User } from './records.ts';

export interface TokenSet {
  accessToken: string;
  refreshToken: string;
  expiresIn: number;
}

/** The `User` the client sees (no secrets). */
export function publicUser(user: User) {
  return {
    id: user.id,
    email: user.email,
    firstName: user.firstName,
    lastName: user.lastName,
    avatarFileId: user.avatarFileId,
    active: user.active,
    mustChangePassword: user.mustChangePassword,
    mfaEnabled: user.mfaEnabled,
  };
}

export function publicSession(session: Session) {
  const { id, deviceName, userAgent, ipAddress, lastUsedAt, expiresAt, createdAt } = session;
  return { id, deviceName, userAgent, ipAddress, lastUsedAt, expiresAt, createdAt };
}

const newRefreshSecret = () => randomBytes(32).toString('base64url');

async function tokenSet(app: App, session: Session, secret: string): Promise<TokenSet> {
  return {
    accessToken: await app.signer.sign(session.userId, session.id, session.generation, app.config.accessTtl),
    // The session id travels inside the refresh token so a refresh finds its session at once.
    refreshToken: `${session.id}.${secret}`,
    expiresIn: app.config.accessTtl,
  };
}

/** Opens a session for a signed-in user on the requesting device. */
export async function openSession(app: App, ctx: Ctx, user: User): Promise<TokenSet> {
  const now = new Date();
  const secret = newRefreshSecret();
  const device = ctx.req.headers['x-device-name'];
  const agent = ctx.req.headers['user-agent'];
  const session = app.store.sessions.insert({
    userId: user.id,
    refreshDigest: digest(secret),
    deviceName: typeof device === 'string' ? device.slice(0, 120) : null,
    userAgent: typeof agent === 'string' ? agent.slice(0, 300) : null,
    ipAddress: ctx.ip,
    createdAt: now.toISOString(),
    lastUsedAt: now.toISOString(),
    expiresAt: new Date(now.getTime() + app.config.sessionTtl * 1000).toISOString(),
    revokedAt: null,
    generation: 0,
  });
  return tokenSet(app, session, secret);
}

/** Exchanges a refresh token for a new token set; the old refresh token stops working. */
export async function rotateSession(app: App, refreshToken: string): Promise<TokenSet | null> {
  const dot = refreshToken.indexOf('.');
  if (dot <= 0) return null;
  const session = app.store.sessions.get(refreshToken.slice(0, dot));
  if (!session || session.revokedAt || Date.parse(session.expiresAt) <= Date.now()) return null;
  if (!sameDigest(refreshToken.slice(dot + 1), session.refreshDigest)) return null;
  const user = app.store.users.get(session.userId);
  if (!user?.active) return null;
  const secret = newRefreshSecret();
  const updated = app.store.sessions.update(session.id, { refreshDigest: digest(secret), lastUsedAt: new Date().toISOString() })!;
  return tokenSet(app, updated, secret);
}

/** The session a refresh token names, when the token is its current one. */
export function sessionOfRefreshToken(app: App, refreshToken: string): Session | undefined {
  const dot = refreshToken.indexOf('.');
  if (dot <= 0) return undefined;
  const session = app.store.sessions.get(refreshToken.slice(0, dot));
  return session && sameDigest(refreshToken.slice(dot + 1), session.refreshDigest) ? session : undefined;
}

/** Revokes sessions and closes their sockets. */
export function revokeSessions(app: App, sessions: Session[]): void {
  const now = new Date().toISOString();
  for (const session of sessions) if (!session.revokedAt) app.store.sessions.update(session.id, { revokedAt: now });
  app.hub.disconnectSessions(sessions.map((s) => s.id));
}

export function activeSessionsOf(app: App, userId: string): Session[] {
  const now = Date.now();
  return app.store.sessions.list((s) => s.userId === userId && !s.revokedAt && Date.parse(s.expiresAt) > now);
}
