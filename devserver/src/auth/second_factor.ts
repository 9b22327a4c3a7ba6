import { randomBytes } from 'node:crypto';
import type { App } from '../core/app.ts';
import { digest, sameDigest } from './passwords.ts';
import type { MfaChallenge, User } from './records.ts';
import { verifyTotp } from './totp.ts';

const CHALLENGE_TTL_MS = 5 * 60_000;
const CHALLENGE_ATTEMPTS = 5;
const RECOVERY_ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
export const RECOVERY_CODE_COUNT = 10;
export const RECOVERY_CODE_PATTERN = /^[A-Z0-9]{4}-[A-Z0-9]{4}-[A-Z0-9]{4}$/;

export function newRecoveryCodes(): string[] {
  const group = () => Array.from(randomBytes(4), (b) => RECOVERY_ALPHABET[b % RECOVERY_ALPHABET.length]).join('');
  return Array.from({ length: RECOVERY_CODE_COUNT }, () => `${group()}-${group()}-${group()}`);
}

/**
 * Checks an authenticator code or a recovery code for the user. A TOTP step is
 * accepted once; a recovery code is used up. Answers whether it passed.
 */
export function checkSecondFactor(app: App, user: User, rawCode: string): boolean {
  const code = rawCode.trim().toUpperCase();
  if (/^\d{6}$/.test(code)) {
    if (!user.totpSecret) return false;
    const step = verifyTotp(user.totpSecret, code, Date.now() / 1000, user.lastTotpStep);
    if (step === null) return false;
    app.store.users.update(user.id, { lastTotpStep: step });
    return true;
  }
  if (!RECOVERY_CODE_PATTERN.test(code)) return false;
  const index = user.recoveryCodes.findIndex((stored) => sameDigest(code, stored));
  if (index < 0) return false;
  app.store.users.update(user.id, { recoveryCodes: user.recoveryCodes.filter((_, i) => i !== index) });
  return true;
}

/** Starts a challenge tied to a password sign-in; answers the opaque `mfaToken`. */
export function openChallenge(app: App, userId: string, purpose: MfaChallenge['purpose']): string {
  const token = randomBytes(32).toString('base64url');
  app.store.mfaChallenges.insert({ tokenDigest: digest(token), userId, purpose, expiresAt: Date.now() + CHALLENGE_TTL_MS, attempts: 0, pendingSecret: null });
  return token;
}

/** The live challenge of a token, or undefined (unknown, expired or out of attempts). */
export function findChallenge(app: App, token: string, purpose: MfaChallenge['purpose']): MfaChallenge | undefined {
  const wanted = digest(token);
  const challenge = app.store.mfaChallenges.find((c) => c.tokenDigest === wanted);
  if (!challenge) return undefined;
  if (challenge.purpose !== purpose || challenge.expiresAt <= Date.now() || challenge.attempts >= CHALLENGE_ATTEMPTS) {
    if (challenge.expiresAt <= Date.now()) app.store.mfaChallenges.remove(challenge.id);
    return undefined;
  }
  return challenge;
}

export function failChallenge(app: App, challenge: MfaChallenge): void {
  app.store.mfaChallenges.update(challenge.id, { attempts: challenge.attempts + 1 });
}

export function closeChallenge(app: App, challenge: MfaChallenge): void {
  app.store.mfaChallenges.remove(challenge.id);
}
