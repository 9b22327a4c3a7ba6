import { subscribeSession, tokenIdentity, ACCESS_TOKEN_ACCOUNT, tokenVault } from '../auth';

/**
 * Who the local data belongs to: the signed-in member's user id (`sub` of the
 * access token), read without any network call. Local rows carry it, so a
 * second member signing in on this machine neither sends the first one's
 * queued messages nor sees their drafts and saved items.
 */

let known: string | null = null;
let started = false;
let unsubscribe: (() => void) | null = null;
const listeners = new Set<() => void>();

function set(next: string | null): void {
  if (next === known) return;
  known = next;
  for (const listener of [...listeners]) listener();
}

/**
 * Reads the member from the stored access token: no refresh (this must work
 * offline), and straight from the secure store, so reading it early never
 * settles what the session itself remembers.
 */
export async function currentMemberId(): Promise<string | null> {
  follow();
  const member = tokenIdentity(await tokenVault().read(ACCESS_TOKEN_ACCOUNT).catch(() => null)).sub;
  set(member);
  return member;
}

function follow(): void {
  if (started) return;
  started = true;
  unsubscribe = subscribeSession((event) => {
    if (event === 'cleared') set(null);
    else void currentMemberId();
  });
}

/** The member as last read (null until known, and after sign-out); `subscribe` tells of changes. */
export const memberSource = {
  current(): string | null {
    if (!started) void currentMemberId();
    return known;
  },
  subscribe(listener: () => void): () => void {
    follow();
    listeners.add(listener);
    return () => listeners.delete(listener);
  },
};

/** True when a row written by `owner` may be read by `member`: its own, or written before rows named their member. */
export function belongsTo(owner: string | null | undefined, member: string | null): boolean {
  return owner === undefined || owner === null || owner === '' || owner === member;
}

/** Forgets the member and stops following the session (tests: the session's memory was reset). */
export function resetMemberIdentity(): void {
  unsubscribe?.();
  unsubscribe = null;
  started = false;
  known = null;
}
