import { randomUUID } from 'node:crypto';
import { sectionOf, type SeedContext } from '../core/seed.ts';
import type { Store } from '../core/store.ts';
import { digest, hashPassword } from './passwords.ts';

/** A seeded person (their organisations and role are read by the organisations area). */
export interface SeedMember {
  id?: string;
  email: string;
  password: string;
  firstName?: string;
  lastName?: string;
  totpSecret?: string | null;
  recoveryCodes?: string[];
  mfaRequired?: boolean;
  mustChangePassword?: boolean;
}

// Hashing is slow on purpose; a reset re-seeds with the same passwords.
const hashCache = new Map<string, Promise<string>>();
const cachedHash = (password: string) => {
  if (!hashCache.has(password)) hashCache.set(password, hashPassword(password));
  return hashCache.get(password)!;
};

/** The seed's members as accounts, each with their password, authenticator and recovery codes. */
export async function seedAccounts(store: Store, context: SeedContext): Promise<void> {
  const { now } = context;
  for (const member of sectionOf<SeedMember>(context.seed, 'members')) {
    const user = store.users.insert({
      id: member.id ?? randomUUID(),
      email: member.email.toLowerCase(),
      firstName: member.firstName ?? '',
      lastName: member.lastName ?? '',
      avatarFileId: null,
      active: true,
      mustChangePassword: member.mustChangePassword ?? false,
      passwordHash: await cachedHash(member.password),
      mfaRequired: member.mfaRequired ?? true,
      mfaEnabled: Boolean(member.totpSecret),
      mfaEnabledAt: member.totpSecret ? now : null,
      totpSecret: member.totpSecret ?? null,
      lastTotpStep: -1,
      recoveryCodes: (member.recoveryCodes ?? []).map((code) => digest(code.toUpperCase())),
      pendingTotpSecret: null,
      preferences: { showCodeWorkspace: false, aiMomEnabled: true },
      createdAt: now,
    });
    context.rememberUser(user.email, user.id);
  }
}
