import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

describe('test control', () => {
  it('makes a path answer an injected status, body and Retry-After, for the given number of requests', async () => {
    await call(server, '/__control/faults', { body: { path: '/auth/me', status: 429, retryAfter: 7, body: { message: 'Too many requests', code: 'X' }, times: 1 } });
    const { accessToken } = await sessionFor(server, 'member');
    const injected = await call(server, '/auth/me', { token: accessToken });
    expect(injected).toMatchObject({ status: 429, body: { message: 'Too many requests', code: 'X' } });
    expect(injected.headers.get('retry-after')).toBe('7');
    expect((await call(server, '/auth/me', { token: accessToken })).status).toBe(200);
  });

  it('answers a text body as it is and can drop the connection', async () => {
    await call(server, '/__control/faults', { body: { path: '/organisations', status: 502, body: '<html>Bad Gateway</html>' } });
    await call(server, '/__control/faults', { body: { path: '/auth/users', drop: true } });
    const { accessToken } = await sessionFor(server, 'member');
    const gateway = await call(server, '/organisations', { token: accessToken });
    expect(gateway).toMatchObject({ status: 502, body: '<html>Bad Gateway</html>' });
    await expect(call(server, '/auth/users', { token: accessToken })).rejects.toThrow();
    await call(server, '/__control/faults', { method: 'DELETE' });
    expect((await call(server, '/auth/users', { token: accessToken })).status).toBe(200);
  });

  it('delays a path and then answers normally', async () => {
    await call(server, '/__control/faults', { body: { path: '/health', delayMs: 50 } });
    expect((await call(server, '/health')).status).toBe(200);
  });

  it('resets to the seed', async () => {
    const { accessToken } = await sessionFor(server, 'candidate');
    await call(server, '/organisations', { token: accessToken, body: { name: 'Temporary Org' } });
    expect((await call(server, '/__control/reset', { body: {} })).status).toBe(204);
    expect(server.app.store.organisations.count()).toBe(2);
    expect((await call(server, '/auth/me', { token: accessToken })).status).toBe(401);
  });

  it('is absent when the server was not started for tests', async () => {
    const plain = await startTestServer({ testControl: false });
    try {
      expect((await call(plain, '/__control/reset', { body: {} })).status).toBe(404);
    } finally {
      await plain.close();
    }
  });
});
