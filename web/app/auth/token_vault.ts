import { localDatabase } from '../local/local_database';
import { invokeShell, isDesktopShell } from '../platform';

/**
 * Where session tokens persist between launches: the shell's secure-token
 * store inside the desktop shell; nowhere outside it (a plain browser keeps
 * them in the session's memory only — never in web storage).
 */
export interface TokenVault {
  read(account: string): Promise<string | null>;
  write(account: string, token: string): Promise<void>;
  /** Rejects when the item could not be deleted. */
  remove(account: string): Promise<void>;
}

export const TOKEN_SERVICE = 'zentrova-one';
export const ACCESS_TOKEN_ACCOUNT = 'zentrova-one:accessToken';
export const REFRESH_TOKEN_ACCOUNT = 'zentrova-one:refreshToken';

type Invoke = (command: string, args: Record<string, unknown>) => Promise<unknown>;

/** The store's answer for an item that is not there: for a delete, the item is gone, which is what was wanted. */
export const NO_MATCHING_ENTRY = 'No matching entry found in secure storage';

/**
 * Accounts whose delete failed, kept across launches (the local database) so
 * the next start can delete them again before it restores a session.
 */
export interface PendingTokenDeletes {
  load(): Promise<string[]>;
  save(accounts: readonly string[]): Promise<void>;
}

const PENDING_DELETES_KEY = 'zentrova-one:pendingTokenDeletes';

/** The shell's local database keeps the list (account names only, never a token). */
export const localPendingTokenDeletes: PendingTokenDeletes = {
  async load() {
    const db = await localDatabase();
    if (!db) return [];
    const rows = await db.select<{ value: string }>('SELECT value FROM cache WHERE key = $1', [PENDING_DELETES_KEY]);
    const parsed: unknown = rows[0] ? JSON.parse(rows[0].value) : [];
    return Array.isArray(parsed) ? parsed.filter((a): a is string => typeof a === 'string') : [];
  },
  async save(accounts) {
    const db = await localDatabase();
    if (!db) return;
    if (accounts.length === 0) await db.execute('DELETE FROM cache WHERE key = $1', [PENDING_DELETES_KEY]);
    else {
      await db.execute(
        "INSERT OR REPLACE INTO cache (key, organisation_id, value, cached_at) VALUES ($1, '', $2, $3)",
        [PENDING_DELETES_KEY, JSON.stringify(accounts), new Date().toISOString()],
      );
    }
  },
};

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

/**
 * The secure-token commands. A failed read counts as no token and a failed
 * write is ignored (the session still works for this launch). A failed delete
 * rejects, unless the item was already gone, and is remembered: the first read
 * of the next start deletes it again, and an item still not deleted reads as
 * no token, so a session signed out of is never restored.
 */
export function createShellTokenVault(invoke: Invoke, pending: PendingTokenDeletes = localPendingTokenDeletes): TokenVault {
  let known: string[] | null = null;
  let settling: Promise<void> | null = null;

  const loadPending = async () => {
    known ??= await pending.load().catch(() => []);
    return known;
  };
  const savePending = async (accounts: string[]) => {
    known = accounts;
    await pending.save(accounts).catch(() => undefined);
  };
  const deleteItem = async (account: string) => {
    try {
      await invoke('delete_secure_token', { service: TOKEN_SERVICE, account });
    } catch (error) {
      if (!errorText(error).includes(NO_MATCHING_ENTRY)) throw error;
    }
  };
  const settle = () =>
    (settling ??= (async () => {
      const left: string[] = [];
      for (const account of await loadPending()) await deleteItem(account).catch(() => left.push(account));
      if (left.length !== known?.length) await savePending(left);
    })());

  return {
    async read(account) {
      await settle();
      if (known?.includes(account)) return null;
      try {
        const answer = await invoke('get_secure_token', { service: TOKEN_SERVICE, account });
        return typeof answer === 'string' && answer !== '' ? answer : null;
      } catch {
        return null;
      }
    },
    async write(account, token) {
      try {
        await invoke('store_secure_token', { service: TOKEN_SERVICE, account, token });
        const accounts = await loadPending();
        if (accounts.includes(account)) await savePending(accounts.filter((a) => a !== account));
      } catch {
        // the session still works for this launch
      }
    },
    async remove(account) {
      try {
        await deleteItem(account);
      } catch (error) {
        const accounts = await loadPending();
        if (!accounts.includes(account)) await savePending([...accounts, account]);
        throw error;
      }
      const accounts = await loadPending();
      if (accounts.includes(account)) await savePending(accounts.filter((a) => a !== account));
    },
  };
}

/** Keeps nothing: outside the shell the session module's memory is the only copy. */
export const memoryOnlyVault: TokenVault = {
  read: async () => null,
  write: async () => {},
  remove: async () => {},
};

let vault: TokenVault | null = null;

export function tokenVault(): TokenVault {
  vault ??= isDesktopShell() ? createShellTokenVault((command, args) => invokeShell(command, args)) : memoryOnlyVault;
  return vault;
}

/** Replaces the vault (tests); null decides again. */
export function setTokenVault(next: TokenVault | null): void {
  vault = next;
}
