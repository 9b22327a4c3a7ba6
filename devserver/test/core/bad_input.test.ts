import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
let token: string;
beforeAll(async () => {
  server = await startTestServer({ bodyLimit: 4096 });
  token = (await sessionFor(server, 'member')).accessToken;
});
afterAll(() => server.close());

const raw = (path: string, init: RequestInit) => fetch(server.url + path, init);
const json = { 'Content-Type': 'application/json' };

describe('bad input gets a 4xx {message, code} and nothing breaks', () => {
  it.each([
    ['malformed JSON', () => raw('/auth/login', { method: 'POST', headers: json, body: '{"email": ' }), 400, 'MALFORMED_JSON'],
    ['a JSON array', () => raw('/auth/login', { method: 'POST', headers: json, body: '[1,2]' }), 400, 'MALFORMED_JSON'],
    ['a JSON text', () => raw('/auth/login', { method: 'POST', headers: json, body: '"hi"' }), 400, 'MALFORMED_JSON'],
    ['form encoding where JSON is expected', () => raw('/auth/login', { method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: 'a=b' }), 415, 'UNSUPPORTED_MEDIA_TYPE'],
    ['missing fields', () => raw('/auth/login', { method: 'POST', headers: json, body: '{}' }), 400, 'VALIDATION_FAILED'],
    ['fields of the wrong type', () => raw('/auth/login', { method: 'POST', headers: json, body: '{"email":42,"password":["x"]}' }), 400, 'VALIDATION_FAILED'],
    ['a body over the limit', () => raw('/auth/login', { method: 'POST', headers: json, body: JSON.stringify({ email: 'a@b.c', password: 'x'.repeat(10_000) }) }), 413, 'PAYLOAD_TOO_LARGE'],
    ['an unknown path', () => raw('/no/such/thing', {}), 404, 'NOT_FOUND'],
    ['a broken percent escape', () => raw('/files/%E0%A4%A', { headers: { Authorization: `Bearer ${token}` } }), 404, 'NOT_FOUND'],
    ['a wrong method', () => raw('/auth/login', { method: 'GET' }), 405, 'METHOD_NOT_ALLOWED'],
    ['a malformed bearer token', () => raw('/auth/me', { headers: { Authorization: 'Bearer not.a.jwt' } }), 401, 'UNAUTHORIZED'],
    ['no organisation on an organisation-scoped call', () => raw('/files', { headers: { Authorization: `Bearer ${token}` } }), 400, 'ORGANISATION_REQUIRED'],
    ['a negative file size', () => raw('/files/presign-upload', {
      method: 'POST', headers: { ...json, Authorization: `Bearer ${token}`, 'x-organisation-id': ACME },
      body: JSON.stringify({ fileName: 'a', size: -1, sha256: 'a'.repeat(64) }),
    }), 400, 'VALIDATION_FAILED'],
    ['a file name with a path', () => raw('/files/presign-upload', {
      method: 'POST', headers: { ...json, Authorization: `Bearer ${token}`, 'x-organisation-id': ACME },
      body: JSON.stringify({ fileName: '../../etc/passwd', size: 1, sha256: 'a'.repeat(64) }),
    }), 400, 'VALIDATION_FAILED'],
    ['a profile change by a member (permission comes before validation)', () => raw(`/organisations/${ACME}/profile`, {
      method: 'PATCH', headers: { ...json, Authorization: `Bearer ${token}` }, body: '{"timezone":{"a":1}}',
    }), 403, 'INSUFFICIENT_PERMISSIONS'],
  ])('%s', async (_case, send, status, code) => {
    const response = await send();
    expect(response.status).toBe(status);
    const body = await response.json();
    expect(body).toEqual({ message: expect.any(String), code });
    expect((await call(server, '/health')).status).toBe(200);
  });

  it('lists every missing field in one message, in words the client rewrites', async () => {
    const answer = await call(server, '/auth/register', { body: { email: 'not-an-email', password: 'short' } });
    expect(answer.body.message).toBe(
      'email must be an email, password must be longer than or equal to 12 characters, firstName should not be empty, lastName should not be empty',
    );
  });
});

describe('CORS', () => {
  it.each([
    ['http://localhost:5173', true],
    ['http://127.0.0.1:41234', true],
    ['http://localhost.evil.test', false],
    ['https://localhost:5173', false],
  ])('a preflight from %s is admitted: %s', async (origin, admitted) => {
    const response = await raw('/auth/login', {
      method: 'OPTIONS',
      headers: { Origin: origin, 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'authorization,content-type,x-organisation-id,x-device-name' },
    });
    expect(response.status).toBe(204);
    expect(response.headers.get('access-control-allow-origin')).toBe(admitted ? origin : null);
    if (admitted) expect(response.headers.get('access-control-allow-headers')).toMatch(/Authorization.*Content-Type.*x-organisation-id.*x-device-name/);
  });

  it('exposes Retry-After and ETag to the page', async () => {
    const response = await raw('/health', { headers: { Origin: 'http://localhost:5173' } });
    expect(response.headers.get('access-control-expose-headers')).toBe('Retry-After, ETag');
  });
});
