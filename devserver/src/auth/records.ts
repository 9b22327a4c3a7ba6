/** Records of accounts and sign-in: people, sessions, open two-factor challenges, reset codes and the mail outbox. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export interface User {
  id: string;
  email: string;
  firstName: string;
  lastName: string;
  avatarFileId: string | null;
  active: boolean;
  mustChangePassword: boolean;
  passwordHash: string;
  /** Whether sign-in demands a second factor; accounts that have one always give it. */
  mfaRequired: boolean;
  mfaEnabled: boolean;
  mfaEnabledAt: string | null;
  totpSecret: string | null;
  lastTotpStep: number;
  /** Digests of the unused recovery codes. */
  recoveryCodes: string[];
  /** An authenticator being set up from the settings page, not yet confirmed. */
  pendingTotpSecret: string | null;
  preferences: { showCodeWorkspace: boolean; aiMomEnabled: boolean };
  createdAt: string;
}

export interface Session {
  id: string;
  userId: string;
  refreshDigest: string;
  deviceName: string | null;
  userAgent: string | null;
  ipAddress: string | null;
  createdAt: string;
  lastUsedAt: string;
  expiresAt: string;
  revokedAt: string | null;
  /** Access tokens of an older generation count as expired (raised by the test control). */
  generation: number;
}

export interface MfaChallenge {
  id: string;
  tokenDigest: string;
  userId: string;
  purpose: 'verify' | 'enroll';
  expiresAt: number;
  attempts: number;
  pendingSecret: string | null;
}

export interface ResetCode {
  id: string;
  userId: string;
  codeDigest: string;
  expiresAt: number;
  attempts: number;
}

/** A message the server "sent"; the test control reads reset codes from here. */
export interface OutboxMail {
  id: string;
  to: string;
  subject: string;
  code: string;
  sentAt: string;
}

/** People, found by id or by e-mail. */
export class UserCollection extends Collection<User> {
  byEmail(email: string): User | undefined {
    const wanted = email.trim().toLowerCase();
    return this.find((user) => user.email === wanted);
  }
}

declare module '../core/store.ts' {
  interface Collections {
    users: UserCollection;
    sessions: Collection<Session>;
    mfaChallenges: Collection<MfaChallenge>;
    resetCodes: Collection<ResetCode>;
    outbox: Collection<OutboxMail>;
  }
}

export function registerCollections(store: Store): void {
  store.add('users', new UserCollection());
  store.add('sessions', new Collection<Session>());
  store.add('mfaChallenges', new Collection<MfaChallenge>());
  store.add('resetCodes', new Collection<ResetCode>());
  store.add('outbox', new Collection<OutboxMail>());
}
