// @vitest-environment jsdom
import { ACTIVE_ORGANISATION_KEY, getActiveOrganisation, setActiveOrganisation } from './active_organisation';
import { logout } from '../api';
import {
  clearAccessToken,
  getAccessToken,
  getValidAccessToken,
  hasStoredSession,
  refreshAccessToken,
  storeSessionTokens,
} from './session';
import { ACCESS_TOKEN_ACCOUNT, REFRESH_TOKEN_ACCOUNT, createShellTokenVault, setTokenVault } from './token_vault';
import { answer, fakeJwt, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../testing';
import { readStoredValue } from '../platform';

const NOW_S = 1_700_000_000;
const tokens = (n: number, expiresIn?: number) => ({ accessToken: `access-${n}`, refreshToken: `refresh-${n}`, expiresIn });

let time: ReturnType<typeof installFakeClock>;
beforeEach(() => {
  resetFakes();
  time = installFakeClock(NOW_S * 1000);
  setActiveOrganisation(null);
});

describe('refresh', () => {
  it('three callers at once share one refresh', async () => {
    installMemoryVault({ [REFRESH_TOKEN_ACCOUNT]: 'r1' });
    const requests = installFakeTransport(() => answer(200, tokens(2)));
    const got = await Promise.all([refreshAccessToken(), refreshAccessToken(), getValidAccessToken()]);
    expect(got).toEqual(['access-2', 'access-2', 'access-2']);
    expect(requests).toHaveLength(1);
    expect(requests[0]!.body).toBe('{"refreshToken":"r1"}');
    expect(requests[0]!.headers).toEqual({ Accept: 'application/json', 'Content-Type': 'application/json' });
  });

  it('retries transport failures after 500 and 1000 ms', async () => {
    installMemoryVault({ [REFRESH_TOKEN_ACCOUNT]: 'r1' });
    let calls = 0;
    installFakeTransport(() => {
      if (++calls < 3) throw new TypeError('offline');
      return answer(200, tokens(2));
    });
    expect(await refreshAccessToken()).toBe('access-2');
    expect(time.sleeps).toEqual([500, 1000]);
  });

  it.each([
    ['2', [2000, 2000]],
    ['60', [15000, 15000]],
    [undefined, [500, 1000]],
  ])('a 503 with Retry-After %s waits %j and keeps the tokens when it never succeeds', async (retryAfter, waits) => {
    const vault = installMemoryVault({ [REFRESH_TOKEN_ACCOUNT]: 'r1' });
    const requests = installFakeTransport(() => answer(503, '', retryAfter ? { 'Retry-After': retryAfter } : {}));
    expect(await refreshAccessToken()).toBeNull();
    expect(time.sleeps).toEqual(waits);
    expect(requests).toHaveLength(3);
    expect(vault.items.get(REFRESH_TOKEN_ACCOUNT)).toBe('r1');
  });

  it.each([401, 403])('a refresh answered %i ends the session', async (status) => {
    const vault = installMemoryVault({ [ACCESS_TOKEN_ACCOUNT]: 'a1', [REFRESH_TOKEN_ACCOUNT]: 'r1' });
    installFakeTransport(() => answer(status));
    expect(await refreshAccessToken()).toBeNull();
    expect(vault.items.size).toBe(0);
    expect(await hasStoredSession()).toBe(false);
  });

  it('without a refresh token yields none and sends nothing', async () => {
    installMemoryVault();
    const requests = installFakeTransport(() => answer(200, tokens(2)));
    expect(await refreshAccessToken()).toBeNull();
    expect(requests).toHaveLength(0);
  });

  it('a refresh that finishes after sign-out does not bring the session back', async () => {
    installMemoryVault({ [REFRESH_TOKEN_ACCOUNT]: 'r1' });
    let release!: () => void;
    installFakeTransport(() => new Promise((resolve) => (release = () => resolve(answer(200, tokens(2))))));
    const pending = refreshAccessToken();
    await vi.waitFor(() => expect(release).toBeTypeOf('function'));
    await clearAccessToken();
    release();
    expect(await pending).toBeNull();
    expect(await getAccessToken()).toBeNull();
  });
});

describe('expiry and the timer', () => {
  it.each([
    [20, 'refreshed'],
    [40, 'used'],
  ])('an access token expiring in %i s is %s', async (seconds, outcome) => {
    const current = fakeJwt({ exp: NOW_S + seconds });
    installMemoryVault({ [ACCESS_TOKEN_ACCOUNT]: current, [REFRESH_TOKEN_ACCOUNT]: 'r1' });
    installFakeTransport(() => answer(200, tokens(2)));
    expect(await getValidAccessToken()).toBe(outcome === 'used' ? current : 'access-2');
  });

  it.each([
    [900, 840000],
    [undefined, 840000],
    [0, 840000],
    [30, 5000],
  ])('a token set with expiresIn %s arms the timer at %i ms', async (expiresIn, ms) => {
    installMemoryVault();
    await storeSessionTokens(tokens(1, expiresIn));
    expect(time.liveTimers().map((t) => t.ms)).toEqual([ms]);
  });

  it('a timed refresh that fails while the session stays tries again after 30 s', async () => {
    installMemoryVault();
    installFakeTransport(() => answer(503));
    await storeSessionTokens(tokens(1));
    time.fireTimer();
    await vi.waitFor(() => expect(time.liveTimers().map((t) => t.ms)).toEqual([30000]));
  });

  it('stores both tokens in the vault and clears them again', async () => {
    const vault = installMemoryVault();
    await storeSessionTokens(tokens(1));
    expect(Object.fromEntries(vault.items)).toEqual({ [ACCESS_TOKEN_ACCOUNT]: 'access-1', [REFRESH_TOKEN_ACCOUNT]: 'refresh-1' });
    await clearAccessToken();
    expect(vault.items.size).toBe(0);
    expect(time.liveTimers()).toHaveLength(0);
  });

  it('requests made together at start-up read the access token item once', async () => {
    const vault = installMemoryVault({ [ACCESS_TOKEN_ACCOUNT]: 'a1' });
    expect(await Promise.all([getAccessToken(), getAccessToken(), getAccessToken()])).toEqual(['a1', 'a1', 'a1']);
    expect(vault.reads.filter((account) => account === ACCESS_TOKEN_ACCOUNT)).toHaveLength(1);
  });

  it('after clearing, the access token is known to be none without asking the vault', async () => {
    const vault = installMemoryVault({ [ACCESS_TOKEN_ACCOUNT]: 'a1' });
    await clearAccessToken();
    vault.reads.length = 0;
    expect(await getAccessToken()).toBeNull();
    expect(vault.reads).not.toContain(ACCESS_TOKEN_ACCOUNT);
  });
});

describe('sign-out', () => {
  it('tells the server, ends the session and forgets the organisation', async () => {
    installMemoryVault({ [ACCESS_TOKEN_ACCOUNT]: 'a1', [REFRESH_TOKEN_ACCOUNT]: 'r1' });
    setActiveOrganisation('org-1');
    const requests = installFakeTransport(() => answer(500));
    await logout();
    expect(requests.map((r) => [r.url, r.body, r.headers['x-organisation-id']])).toEqual([
      ['http://localhost:3000/auth/logout', '{"refreshToken":"r1"}', undefined],
    ]);
    expect(await hasStoredSession()).toBe(false);
    expect(getActiveOrganisation()).toBeNull();
    expect(readStoredValue(ACTIVE_ORGANISATION_KEY)).toBeNull();
  });

  it('without a refresh token sends nothing but still clears', async () => {
    installMemoryVault();
    setActiveOrganisation('org-1');
    const requests = installFakeTransport(() => answer(204));
    await logout();
    expect(requests).toHaveLength(0);
    expect(getActiveOrganisation()).toBeNull();
  });
});

describe('the secure-token commands', () => {
  it('use the service and accounts of the shell and swallow failures of reads and writes', async () => {
    const calls: Array<[string, Record<string, unknown>]> = [];
    const none = { load: async () => [], save: async () => undefined };
    const vault = createShellTokenVault(async (command, args) => {
      calls.push([command, args]);
      if (command !== 'delete_secure_token') throw new Error('locked');
      return null;
    }, none);
    expect(await vault.read(REFRESH_TOKEN_ACCOUNT)).toBeNull();
    await vault.write(ACCESS_TOKEN_ACCOUNT, 't');
    await vault.remove(ACCESS_TOKEN_ACCOUNT);
    expect(calls).toEqual([
      ['get_secure_token', { service: 'zentrova-one', account: 'zentrova-one:refreshToken' }],
      ['store_secure_token', { service: 'zentrova-one', account: 'zentrova-one:accessToken', token: 't' }],
      ['delete_secure_token', { service: 'zentrova-one', account: 'zentrova-one:accessToken' }],
    ]);
  });

  it('never puts a token in web storage', async () => {
    installMemoryVault();
    await storeSessionTokens(tokens(9));
    const stored = Object.keys(localStorage).map((k) => localStorage.getItem(k) ?? '');
    expect(stored.some((v) => v.includes('access-9') || v.includes('refresh-9'))).toBe(false);
  });
});

describe('deleting the saved session', () => {
  const NO_ENTRY = new Error('No matching entry found in secure storage');

  /** A shell whose keyring holds `items` and fails deletes while `failing` is true; pending deletes kept in `list`. */
  function keyring(items: Record<string, string>) {
    const state = { failing: false, list: [] as string[], commands: [] as string[] };
    const invoke = async (command: string, args: Record<string, unknown>) => {
      const account = String(args.account);
      state.commands.push(`${command} ${account}`);
      if (command === 'get_secure_token') return items[account] ?? null;
      if (command === 'store_secure_token') return void (items[account] = String(args.token));
      if (state.failing) throw new Error('The keyring is locked');
      if (!(account in items)) throw NO_ENTRY;
      delete items[account];
      return null;
    };
    const pending = { load: async () => [...state.list], save: async (a: readonly string[]) => void (state.list = [...a]) };
    return { state, items, launch: () => createShellTokenVault(invoke, pending) };
  }

  it('a delete of an item that is already gone succeeds', async () => {
    const { launch, state } = keyring({});
    await expect(launch().remove(ACCESS_TOKEN_ACCOUNT)).resolves.toBeUndefined();
    expect(state.list).toEqual([]);
  });

  it('a failed delete rejects, and the next start deletes again before the session can be restored', async () => {
    const shell = keyring({ [ACCESS_TOKEN_ACCOUNT]: 'a1', [REFRESH_TOKEN_ACCOUNT]: 'r1' });
    shell.state.failing = true;
    const first = shell.launch();
    await expect(first.remove(ACCESS_TOKEN_ACCOUNT)).rejects.toThrow('The keyring is locked');
    await expect(first.remove(REFRESH_TOKEN_ACCOUNT)).rejects.toThrow('The keyring is locked');
    expect(shell.state.list).toEqual([ACCESS_TOKEN_ACCOUNT, REFRESH_TOKEN_ACCOUNT]);

    shell.state.failing = false;
    shell.state.commands = [];
    expect(await shell.launch().read(REFRESH_TOKEN_ACCOUNT)).toBeNull();
    expect(shell.state.commands).toEqual([
      `delete_secure_token ${ACCESS_TOKEN_ACCOUNT}`,
      `delete_secure_token ${REFRESH_TOKEN_ACCOUNT}`,
      `get_secure_token ${REFRESH_TOKEN_ACCOUNT}`,
    ]);
    expect([shell.items, shell.state.list]).toEqual([{}, []]);
  });

  it('while the delete keeps failing, the item reads as no token; a new sign-in writes it again', async () => {
    const shell = keyring({ [REFRESH_TOKEN_ACCOUNT]: 'r1' });
    shell.state.failing = true;
    await shell.launch().remove(REFRESH_TOKEN_ACCOUNT).catch(() => undefined);
    const next = shell.launch();
    expect(await next.read(REFRESH_TOKEN_ACCOUNT)).toBeNull();
    await next.write(REFRESH_TOKEN_ACCOUNT, 'r2');
    expect([await next.read(REFRESH_TOKEN_ACCOUNT), shell.state.list]).toEqual(['r2', []]);
  });

  it('clearing the session tries both items in order and answers whether they were deleted', async () => {
    const shell = keyring({ [ACCESS_TOKEN_ACCOUNT]: 'a1', [REFRESH_TOKEN_ACCOUNT]: 'r1' });
    shell.state.failing = true;
    setTokenVault(shell.launch());
    expect(await clearAccessToken()).toBe(false);
    expect(shell.state.commands).toEqual([`delete_secure_token ${ACCESS_TOKEN_ACCOUNT}`, `delete_secure_token ${REFRESH_TOKEN_ACCOUNT}`]);
    shell.state.failing = false;
    setTokenVault(shell.launch());
    expect(await clearAccessToken()).toBe(true);
  });
});
