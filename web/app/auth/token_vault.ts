import { invokeShell, isDesktopShell } from '../platform/runtime';

/**
 * Where session tokens persist between launches: the shell's secure-token
 * store inside the desktop shell; nowhere outside it (a plain browser keeps
 * them in the session's memory only — never in web storage).
 */
export interface TokenVault {
  read(account: string): Promise<string | null>;
  write(account: string, token: string): Promise<void>;
  remove(account: string): Promise<void>;
}

export const TOKEN_SERVICE = 'zentrova-one';
export const ACCESS_TOKEN_ACCOUNT = 'zentrova-one:accessToken';
export const REFRESH_TOKEN_ACCOUNT = 'zentrova-one:refreshToken';

type Invoke = (command: string, args: Record<string, unknown>) => Promise<unknown>;

/** The secure-token commands; every failure is swallowed (a failed read is no token). */
export function createShellTokenVault(invoke: Invoke): TokenVault {
  return {
    async read(account) {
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
      } catch {
        // the session still works for this launch
      }
    },
    async remove(account) {
      try {
        await invoke('delete_secure_token', { service: TOKEN_SERVICE, account });
      } catch {
        // nothing more can be done
      }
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
