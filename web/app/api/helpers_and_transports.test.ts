// @vitest-environment jsdom
import { setActiveOrganisation, ACCESS_TOKEN_ACCOUNT } from '../auth';
import { answer, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../testing';
import { ApiError } from './api_error';
import { apiGetBlob } from './api_get_blob';
import { apiRequest } from './api_request';
import { browserTransport } from './browser_transport';
import { deviceLabel } from './device_label';
import { guestRequest } from './guest_request';
import { setTransport, transport } from './transport';

beforeEach(() => {
  resetFakes();
  installFakeClock();
  setActiveOrganisation('org-1');
});
afterEach(() => {
  setActiveOrganisation(null);
  delete (window as unknown as Record<string, unknown>).__ZENTROVA_ONE__;
  vi.unstubAllGlobals();
});

describe('guestRequest', () => {
  it('sends no session, organisation or device label, and no refresh on 401', async () => {
    installMemoryVault({ [ACCESS_TOKEN_ACCOUNT]: 'a1' });
    const requests = installFakeTransport(() => answer(401, { message: 'Invalid guest token', code: 'bad' }));
    const failure = (await guestRequest('/auth/meetings/guest/join', { method: 'POST', headers: { authorization: 'Bearer guest' }, body: { name: 'Eve' } }).catch((e: unknown) => e)) as ApiError;
    expect(failure).toBeInstanceOf(ApiError);
    expect([failure.status, failure.rawMessage, failure.code]).toEqual([401, 'Invalid guest token', undefined]);
    expect(requests).toHaveLength(1);
    expect(requests[0]!.headers).toEqual({ Accept: 'application/json', authorization: 'Bearer guest', 'Content-Type': 'application/json' });
  });

  it('answers the JSON body', async () => {
    installFakeTransport(() => answer(200, { meetingId: 'm1' }));
    await expect(guestRequest('/meetings/public/x')).resolves.toEqual({ meetingId: 'm1' });
  });
});

describe('apiGetBlob', () => {
  it('sends the token and organisation and answers the body', async () => {
    installMemoryVault({ [ACCESS_TOKEN_ACCOUNT]: 'a1' });
    const requests = installFakeTransport(() => answer(200, 'bytes'));
    const blob = await apiGetBlob('/files/f1/download?stream=true', 'Download', { Range: 'bytes=0-' });
    expect(await blob.text()).toBe('bytes');
    expect(requests[0]!.headers).toEqual({ Range: 'bytes=0-', Authorization: 'Bearer a1', 'x-organisation-id': 'org-1' });
  });

  it('names the action in its failure and keeps the body cut to 500 characters', async () => {
    installMemoryVault();
    const requests = installFakeTransport(() => answer(401, 'x'.repeat(900)));
    const failure = (await apiGetBlob('/files/f1/preview?type=preview', 'Preview').catch((e: unknown) => e)) as ApiError;
    expect([failure.status, failure.message, failure.rawMessage.length]).toEqual([401, 'Preview failed.', 500]);
    expect(requests).toHaveLength(1);
  });
});

describe('request paths', () => {
  it.each(['/files/../admin', '//evil.example/x', '/files/%2e%2e/x', '/x#y'])('refuses %s without sending it', async (p) => {
    const requests = installFakeTransport(() => answer(200, {}));
    installMemoryVault();
    const failure = (await apiRequest(p).catch((e: unknown) => e)) as ApiError;
    expect([failure.name, failure.status, failure.code]).toEqual(['ApiError', 400, 'invalid_path']);
    expect(requests).toHaveLength(0);
  });
});

describe('device label', () => {
  it.each([
    ['Mozilla/5.0 (Linux; Android 14)', 'Mobile app (Android)'],
    ['Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)', 'Mobile app (iOS)'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'Desktop app (Windows)'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 'Desktop app (macOS)'],
    ['Mozilla/5.0 (X11; CrOS x86_64 14541.0.0)', 'Desktop app (ChromeOS)'],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15', 'Desktop app (Linux)'],
    ['curl/8.0', 'Desktop app'],
  ])('%s is %s', (ua, label) => expect(deviceLabel(ua)).toBe(label));
});

describe('the transport decision', () => {
  it('uses the page’s fetch in a plain browser, without cookies', async () => {
    setTransport(null);
    const fetch = vi.fn(async () => new Response('{"ok":1}', { status: 200, headers: { 'Retry-After': '1' } }));
    vi.stubGlobal('fetch', fetch);
    expect(transport()).toBe(browserTransport);
    const response = await transport()({ method: 'GET', url: 'http://localhost:3000/x', headers: { Accept: 'application/json' } });
    expect([response.status, response.header('retry-after'), await response.text()]).toEqual([200, '1', '{"ok":1}']);
    expect(fetch).toHaveBeenCalledWith('http://localhost:3000/x', expect.objectContaining({ credentials: 'omit' }));
  });

  it('uses the shell HTTP plug-in inside the shell', async () => {
    setTransport(null);
    const invoke = vi.fn(async (command: string) =>
      command === 'plugin:http|fetch' ? 1 : command === 'plugin:http|fetch_send' ? { status: 204, headers: [], rid: 2 } : [],
    );
    (window as unknown as Record<string, unknown>).__ZENTROVA_ONE__ = { invoke, listen: async () => () => {} };
    const response = await transport()({ method: 'GET', url: 'http://localhost:3000/x', headers: {} });
    expect(response.status).toBe(204);
    expect(invoke.mock.calls.map((c) => c[0])).toEqual(['plugin:http|fetch', 'plugin:http|fetch_send']);
  });
});
