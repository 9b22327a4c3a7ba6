import { createHmac, timingSafeEqual } from 'node:crypto';
import { SignJWT, decodeJwt, jwtVerify } from 'jose';
import { HttpError, badRequest, forbidden } from '../core/http.ts';

/**
 * The two signed texts of meetings, both with the server's call secret:
 * - the join token of a guest link: base64url(meeting id) "." expiry (Unix seconds) "." HMAC-SHA256 hex
 *   of the first two parts;
 * - the media relay ticket: an HS256 JWT naming the member or guest (`sub`), their name and the meeting
 *   (`mid`), which the media relay verifies before it admits anyone to the meeting's room.
 */

export const JOIN_TOKEN_PATTERN = /^[A-Za-z0-9_-]+\.\d+\.[a-f0-9]{64}$/;
export const SHARE_LINK_TTL_S = 7 * 86_400;
export const RELAY_TICKET_TTL_S = 2 * 3600;

/**
 * The time guest links and relay tickets are issued and checked against: the wall clock, which the
 * test control may move forward so that a link or a ticket expires without waiting for it.
 */
export class LinkClock {
  offsetMs = 0;
  now(): number {
    return Date.now() + this.offsetMs;
  }
}

const mac = (secret: string, text: string) => createHmac('sha256', secret).update(`join:${text}`).digest('hex');

export function signJoinToken(secret: string, meetingId: string, expiresAt: number): string {
  const head = `${Buffer.from(meetingId, 'utf8').toString('base64url')}.${expiresAt}`;
  return `${head}.${mac(secret, head)}`;
}

/** The meeting id of a join token whose signature holds and which has not expired; anything else is a clear 4xx. */
export function verifyJoinToken(secret: string, token: string, now = Date.now()): string {
  if (!JOIN_TOKEN_PATTERN.test(token)) throw badRequest('Invalid meeting link', 'INVALID_JOIN_TOKEN');
  const [encoded, expiry, signature] = token.split('.');
  const expected = Buffer.from(mac(secret, `${encoded}.${expiry}`), 'hex');
  if (!timingSafeEqual(expected, Buffer.from(signature, 'hex'))) throw forbidden('Invalid meeting link', 'INVALID_JOIN_TOKEN');
  if (Number(expiry) * 1000 <= now) throw new HttpError(410, 'This meeting link has expired', 'JOIN_TOKEN_EXPIRED');
  return Buffer.from(encoded, 'base64url').toString('utf8');
}

export interface RelayIdentity {
  meetingId: string;
  userId: string;
  name: string;
  guest: boolean;
}

const key = (secret: string) => new TextEncoder().encode(secret);

export function signRelayTicket(secret: string, who: RelayIdentity, now = Date.now()): Promise<string> {
  const issuedAt = Math.floor(now / 1000);
  return new SignJWT({ mid: who.meetingId, name: who.name, guest: who.guest })
    .setProtectedHeader({ alg: 'HS256', typ: 'JWT' })
    .setSubject(who.userId)
    .setAudience('media-relay')
    .setIssuedAt(issuedAt)
    .setExpirationTime(issuedAt + RELAY_TICKET_TTL_S)
    .sign(key(secret));
}

/**
 * The identity in a relay ticket, or nothing when it is forged, expired or not a ticket. With
 * `expired` a genuine ticket past its time is read too (a guest renewing theirs through the link).
 */
export async function readRelayTicket(secret: string, token: string, now = Date.now(), { expired = false } = {}): Promise<RelayIdentity | null> {
  try {
    let at = new Date(now);
    if (expired) {
      const { iat } = decodeJwt(token);
      if (typeof iat === 'number') at = new Date(iat * 1000);
    }
    const { payload } = await jwtVerify(token, key(secret), { algorithms: ['HS256'], audience: 'media-relay', currentDate: at });
    if (typeof payload.sub !== 'string' || typeof payload.mid !== 'string' || typeof payload.name !== 'string') return null;
    return { meetingId: payload.mid, userId: payload.sub, name: payload.name, guest: payload.guest === true };
  } catch {
    return null;
  }
}
