import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { digest } from '../../src/auth/passwords.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

const url = `/organisations/${ACME}/email-provider`;
const valid = { host: 'smtp.example.com', port: 2525, secure: true, from: '"Acme Mail" <mail@acme.test>', enabled: true, user: 'mailer' };

async function as(person: Person) {
  return (await sessionFor(server, person)).accessToken;
}

describe('e-mail provider', () => {
  it('answers the seeded provider without its password, and null once none is stored', async () => {
    const token = await as('admin');
    const seeded = await call(server, url, { token });
    expect(seeded.status).toBe(200);
    expect(seeded.body).toEqual({
      enabled: true, host: 'smtp.acme.test', port: 587, secure: false, user: 'mailer@acme.test', from: '"Acme Works" <noreply@acme.test>',
    });
    expect(JSON.stringify(seeded.body)).not.toContain('Smtp-Acme');

    expect((await call(server, `/__control/email-provider/${ACME}`, { method: 'DELETE' })).status).toBe(204);
    const none = await call(server, url, { token });
    expect(none.status).toBe(200);
    expect(none.body).toBeNull();
  });

  it('stores a new provider, keeps the stored password when none is sent, and replaces it when one is', async () => {
    const token = await as('owner');
    await call(server, `/__control/email-provider/${ACME}`, { method: 'DELETE' });
    const created = await call(server, url, { token, method: 'PATCH', body: { ...valid, pass: 'first-secret' } });
    expect(created.status).toBe(200);
    expect(created.body).toEqual({ enabled: true, host: 'smtp.example.com', port: 2525, secure: true, user: 'mailer', from: '"Acme Mail" <mail@acme.test>' });
    const stored = () => server.app.store.emailProviders.get(ACME)!;
    expect(stored().passDigest).toBe(digest('first-secret'));

    const kept = await call(server, url, { token, method: 'PATCH', body: { ...valid, host: 'smtp2.example.com', from: 'bare@acme.test', user: undefined } });
    expect(kept.body).toMatchObject({ host: 'smtp2.example.com', from: 'bare@acme.test', user: null });
    expect(stored().passDigest).toBe(digest('first-secret'));

    await call(server, url, { token, method: 'PATCH', body: { ...valid, pass: 'second-secret' } });
    expect(stored().passDigest).toBe(digest('second-secret'));
    expect(JSON.stringify((await call(server, url, { token })).body)).not.toContain('secret');
  });

  it.each([
    ['an empty host', { host: '  ' }, 'host should not be empty'],
    ['a host with a scheme', { host: 'smtp://mail.test' }, 'host must be a host name'],
    ['port 0', { port: 0 }, 'port must not be less than 1'],
    ['port 70000', { port: 70000 }, 'port must not be greater than 65535'],
    ['a port in text', { port: '587' }, 'port must be an integer number'],
    ['no from', { from: '' }, 'from should not be empty'],
    ['a from without an address', { from: 'Acme Works' }, 'from must be an email address'],
    ['a from that carries a header', { from: 'a@acme.test\r\nBcc: x@evil.test' }, 'from must be an email address'],
    ['a name with a quote inside', { from: '"Ac"me" <a@acme.test>' }, 'from must be an email address'],
    ['secure left out', { secure: undefined }, 'secure must be a boolean value'],
    ['an empty password', { pass: '' }, 'pass should not be empty'],
  ])('refuses %s with 400 and keeps what was stored', async (_case, change, message) => {
    const token = await as('admin');
    const before = server.app.store.emailProviders.get(ACME);
    const answer = await call(server, url, { token, method: 'PATCH', body: { ...valid, ...change } });
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(message);
    expect(server.app.store.emailProviders.get(ACME)).toEqual(before);
  });

  it.each<[string, Person, string, number]>([
    ['a member', 'member', ACME, 403],
    ['a manager', 'manager', ACME, 403],
    ['an administrator of another organisation', 'borealis', ACME, 403],
    ['an administrator of their own', 'borealis', BOREALIS, 200],
  ])('%s reading, saving or testing gets %i', async (_case, person, org, status) => {
    const token = await as(person);
    const base = `/organisations/${org}/email-provider`;
    expect((await call(server, base, { token })).status).toBe(status);
    expect((await call(server, base, { token, method: 'PATCH', body: valid })).status).toBe(status);
    expect((await call(server, `${base}/test`, { token, body: { to: 'someone@acme.test' } })).status).toBe(status === 200 ? 204 : status);
  });

  it.each([
    ['a stored, enabled provider', () => undefined, { to: 'ops@acme.test' }, 204, undefined],
    ['a bad address', () => undefined, { to: 'not an address' }, 400, 'VALIDATION_FAILED'],
    ['no provider', () => server.app.store.emailProviders.remove(ACME), { to: 'ops@acme.test' }, 404, 'EMAIL_PROVIDER_MISSING'],
    ['a disabled provider', () => server.app.store.emailProviders.update(ACME, { enabled: false }), { to: 'ops@acme.test' }, 409, 'EMAIL_PROVIDER_DISABLED'],
    ['a server that cannot be reached', () => server.app.store.emailProviders.update(ACME, { host: 'smtp.invalid' }), { to: 'ops@acme.test' }, 422, 'SMTP_UNREACHABLE'],
  ])('a test message through %s answers %i', async (_case, arrange, body, status, code) => {
    arrange();
    const answer = await call(server, `${url}/test`, { token: await as('admin'), body });
    expect(answer.status).toBe(status);
    if (code) expect(answer.body.code).toBe(code);
  });
});
