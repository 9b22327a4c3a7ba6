import {
  setActiveOrganisation,
  getAccessToken,
  hasStoredSession,
  setOnSessionCleared,
  ACCESS_TOKEN_ACCOUNT,
  REFRESH_TOKEN_ACCOUNT,
} from '../auth';
import {
  answer,
  fakeJwt,
  installFakeClock,
  installFakeTransport,
  installMemoryVault,
  resetFakes,
} from '../testing';
import { apiRequest } from './api_request';
import { ApiError } from './api_error';

const NOW_S = 1_700_000_000;
const OLD = fakeJwt({ sub: 'u1', sid: 's1', exp: NOW_S + 600 });
const NEW = fakeJwt({ sub: 'u1', sid: 's1', exp: NOW_S + 900, n: 2 });

function signedIn() {
  return installMemoryVault({ [ACCESS_TOKEN_ACCOUNT]: OLD, [REFRESH_TOKEN_ACCOUNT]: 'refresh-1' });
}

async function failure(promise: Promise<unknown>): Promise<ApiError> {
  try {
    await promise;
  } catch (error) {
    expect(error).toBeInstanceOf(ApiError);
    return error as ApiError;
  }
  throw new Error('expected the request to fail');
}

beforeEach(() => {
  resetFakes();
  installFakeClock(NOW_S * 1000);
  setActiveOrganisation(null);
});

describe('headers and body', () => {
  it('sends the bearer token, the active organisation and JSON', async () => {
    signedIn();
    setActiveOrganisation('org-active');
    const requests = installFakeTransport(() => answer(200, { ok: true }));
    await expect(apiRequest('/channels', { method: 'POST', body: { name: 'x' } })).resolves.toEqual({ ok: true });
    expect(requests[0]!.headers).toEqual({
      Accept: 'application/json',
      Authorization: `Bearer ${OLD}`,
      'x-organisation-id': 'org-active',
      'Content-Type': 'application/json',
    });
    expect(requests[0]!.body).toBe('{"name":"x"}');
    expect(requests[0]!.url).toBe('http://localhost:3000/channels');
  });

  it.each([
    ['/organisations/abcdefghij0123456789abcd/members', undefined, 'abcdefghij0123456789abcd'],
    ['/organisations', undefined, 'org-active'],
    ['/organisations/short/members', undefined, 'org-active'],
    ['/channels', null, undefined],
    ['/channels', 'org-given', 'org-given'],
  ])('on %s with org %s sends organisation %s', async (path, org, want) => {
    signedIn();
    setActiveOrganisation('org-active');
    const requests = installFakeTransport(() => answer(200, {}));
    await apiRequest(path, org === undefined ? {} : { org });
    expect(requests[0]!.headers['x-organisation-id']).toBe(want);
  });

  it('adds the device label on /auth/ paths only', async () => {
    signedIn();
    const requests = installFakeTransport(() => answer(200, {}));
    await apiRequest('/auth/me');
    await apiRequest('/authors');
    expect(requests[0]!.headers['x-device-name']).toMatch(/^(Desktop|Mobile) app/);
    expect(requests[1]!.headers['x-device-name']).toBeUndefined();
  });

  it('sends form data unchanged and without a content type', async () => {
    signedIn();
    const requests = installFakeTransport(() => answer(200, {}));
    const form = new FormData();
    form.append('file', 'x');
    await apiRequest('/files', { method: 'POST', body: form });
    expect(requests[0]!.body).toBe(form);
    expect(requests[0]!.headers['Content-Type']).toBeUndefined();
  });

  it('goes out without a token when there is no session', async () => {
    installMemoryVault();
    const requests = installFakeTransport(() => answer(200, {}));
    await apiRequest('/auth/login', { method: 'POST', body: {} });
    expect(requests[0]!.headers.Authorization).toBeUndefined();
  });
});

describe('answers', () => {
  it.each([
    [answer(204), undefined],
    [answer(200, ''), undefined],
    [answer(200, { a: 1 }), { a: 1 }],
  ])('a success %# returns its JSON or nothing', async (reply, want) => {
    signedIn();
    installFakeTransport(() => reply);
    await expect(apiRequest('/x')).resolves.toEqual(want);
  });

  it('a 200 that is not JSON fails as unreadable', async () => {
    signedIn();
    installFakeTransport(() => answer(200, 'OK'));
    const error = await failure(apiRequest('/x'));
    expect([error.status, error.rawMessage]).toEqual([200, 'The server returned an unreadable response']);
  });

  it.each([
    [answer(400, { message: ['name should not be empty', 'email must be an email'] }), 400, 'Name is required; Enter a valid email address.', undefined],
    [answer(409, { message: 'Slug already taken', code: 'slug_taken' }), 409, 'That already exists — try a different value.', 'slug_taken'],
    [answer(500, '<html><body>Bad Gateway</body></html>'), 500, 'Something went wrong on our end — please try again in a moment.', undefined],
    [answer(404, ''), 404, "We couldn't find that — it may have been removed.", undefined],
    [answer(422, 'Title is too vague'), 422, 'Title is too vague.', undefined],
  ])('an error answer %# becomes an ApiError with a sentence', async (reply, status, message, code) => {
    signedIn();
    installFakeTransport(() => reply);
    const error = await failure(apiRequest('/x'));
    expect([error.status, error.message, error.code]).toEqual([status, message, code]);
  });

  it('a transport failure is status 0', async () => {
    signedIn();
    installFakeTransport(() => Promise.reject(new TypeError('Failed to fetch')));
    const error = await failure(apiRequest('/x'));
    expect([error.status, error.message]).toEqual([0, "Can't reach the server — check your connection and try again."]);
  });
});

describe('401: one shared refresh and one retry', () => {
  it('50 concurrent requests that meet 401 cause exactly one refresh and are each retried once', async () => {
    signedIn();
    let refreshes = 0;
    let answered = 0;
    const requests = installFakeTransport(async (request) => {
      if (request.url.endsWith('/auth/refresh')) {
        refreshes++;
        await new Promise((resolve) => setTimeout(resolve, 5));
        return answer(200, { accessToken: NEW, refreshToken: 'refresh-2', expiresIn: 900 });
      }
      // the old token's 401s arrive spread out, some after the refresh has finished
      if (request.headers.Authorization === `Bearer ${OLD}`) {
        await new Promise((resolve) => setTimeout(resolve, (answered++ * 7) % 15));
        return answer(401, { message: 'jwt expired' });
      }
      return answer(200, { path: new URL(request.url).pathname });
    });
    const results = await Promise.all(Array.from({ length: 50 }, (_, i) => apiRequest(`/items/${i}`)));
    expect(results).toEqual(Array.from({ length: 50 }, (_, i) => ({ path: `/items/${i}` })));
    expect(refreshes).toBe(1);
    const withNew = requests.filter((r) => r.headers.Authorization === `Bearer ${NEW}`);
    expect(withNew).toHaveLength(50);
    expect(requests.find((r) => r.url.endsWith('/auth/refresh'))!.headers.Authorization).toBeUndefined();
  });

  it('a second 401 after the retry clears the session and fails with 401', async () => {
    const vault = signedIn();
    const cleared = vi.fn();
    setOnSessionCleared(cleared);
    installFakeTransport((request) =>
      request.url.endsWith('/auth/refresh')
        ? answer(200, { accessToken: NEW, refreshToken: 'refresh-2' })
        : answer(401, { message: 'Unauthorized' }),
    );
    const error = await failure(apiRequest('/x'));
    expect([error.status, error.message]).toEqual([401, 'Your session has expired — please sign in again.']);
    expect(cleared).toHaveBeenCalledTimes(1);
    expect(vault.items.size).toBe(0);
  });

  it('a refresh refused by the server signs out once', async () => {
    const vault = signedIn();
    const cleared = vi.fn();
    setOnSessionCleared(cleared);
    installFakeTransport((request) =>
      request.url.endsWith('/auth/refresh') ? answer(401, { message: 'revoked' }) : answer(401, {}),
    );
    const error = await failure(apiRequest('/x'));
    expect(error.status).toBe(401);
    expect(cleared).toHaveBeenCalledTimes(1);
    expect(vault.items.size).toBe(0);
    expect(await getAccessToken()).toBeNull();
    expect(await hasStoredSession()).toBe(false);
  });

  it('a refresh that cannot reach the server keeps the session and fails with status 0', async () => {
    const vault = signedIn();
    installFakeTransport((request) => {
      if (request.url.endsWith('/auth/refresh')) throw new TypeError('Failed to fetch');
      return answer(401, {});
    });
    const error = await failure(apiRequest('/x'));
    expect([error.status, error.message]).toEqual([
      0,
      "Can't refresh your session right now — check your connection and try again.",
    ]);
    expect(vault.items.get(REFRESH_TOKEN_ACCOUNT)).toBe('refresh-1');
  });

  it.each(['/auth/login', '/auth/register', '/auth/refresh', '/auth/forgot-password', '/auth/reset-password', '/auth/change-password', '/auth/logout', '/meetings/public/join'])(
    'a 401 on %s is not refreshed and reaches the caller',
    async (path) => {
      signedIn();
      const requests = installFakeTransport(() => answer(401, { message: 'Invalid credentials' }));
      const error = await failure(apiRequest(path, { method: 'POST', body: {} }));
      expect(requests).toHaveLength(1);
      expect(error.status).toBe(401);
      expect(error.message).toBe(
        'Incorrect email or password. If you were invited, use the temporary password from your invite email.',
      );
    },
  );

  it('a stored session that cannot be refreshed fails before sending anything', async () => {
    installMemoryVault({ [ACCESS_TOKEN_ACCOUNT]: fakeJwt({ exp: NOW_S + 10 }), [REFRESH_TOKEN_ACCOUNT]: 'r' });
    const requests = installFakeTransport((request) =>
      request.url.endsWith('/auth/refresh') ? answer(400, {}) : answer(200, {}),
    );
    const error = await failure(apiRequest('/x'));
    expect(error.status).toBe(0);
    expect(requests.every((r) => r.url.endsWith('/auth/refresh'))).toBe(true);
  });
});

describe('429 retries', () => {
  it.each([
    ['120', [15000, 15000]],
    ['2', [2000, 2000]],
    [undefined, [1000, 2000]],
    ['soon', [1000, 2000]],
    ['0', [1000, 2000]],
  ])('Retry-After %s waits %j, then fails', async (retryAfter, waits) => {
    signedIn();
    const time = installFakeClock(NOW_S * 1000);
    const requests = installFakeTransport(() => answer(429, '', retryAfter ? { 'Retry-After': retryAfter } : {}));
    const error = await failure(apiRequest('/x'));
    expect(time.sleeps).toEqual(waits);
    expect(requests).toHaveLength(3);
    expect([error.status, error.rawMessage]).toEqual([429, 'Too many requests — please try again in a moment.']);
  });

  it('a retry that succeeds returns its answer', async () => {
    signedIn();
    let calls = 0;
    installFakeTransport(() => (++calls === 1 ? answer(429) : answer(200, { ok: 1 })));
    await expect(apiRequest('/x')).resolves.toEqual({ ok: 1 });
  });
});
