// Helpers that talk to the development server's test control API and make sign-in codes.
import { createHmac } from 'node:crypto';

/**
 * The development server of this worker. The global set-up (dev_servers.ts) starts one server per
 * worker on a free port and lists them in ZO_API_URLS; Playwright numbers a worker's slot in
 * TEST_PARALLEL_INDEX (a retried test's new worker takes the same slot). ZO_API_URL names one
 * server for every worker (one worker then).
 */
export function workerApiUrl(env: NodeJS.ProcessEnv = process.env): string {
  if (env.ZO_API_URL) return env.ZO_API_URL;
  const servers = env.ZO_API_URLS?.split(',').filter(Boolean) ?? [];
  const slot = Number(env.TEST_PARALLEL_INDEX ?? 0);
  return servers[slot] ?? servers[0] ?? 'http://localhost:3000';
}

export const API_URL = workerApiUrl();

/** Puts the development server back to its seed (call before each test). */
export async function resetServer(): Promise<void> {
  const res = await fetch(`${API_URL}/__control/reset`, { method: 'POST' });
  if (!res.ok) throw new Error(`reset failed: ${res.status}`);
}

export async function control(path: string, body?: unknown, method = 'POST'): Promise<unknown> {
  const res = await fetch(`${API_URL}/__control/${path}`, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!res.ok) throw new Error(`control ${path} failed: ${res.status} ${await res.text()}`);
  const text = await res.text();
  return text ? JSON.parse(text) : null;
}

function base32Decode(text: string): Buffer {
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';
  let bits = 0;
  let value = 0;
  const out: number[] = [];
  for (const ch of text.replace(/=+$/, '').toUpperCase()) {
    const i = alphabet.indexOf(ch);
    if (i < 0) throw new Error('bad base32');
    value = (value << 5) | i;
    bits += 5;
    if (bits >= 8) {
      out.push((value >>> (bits - 8)) & 0xff);
      bits -= 8;
    }
  }
  return Buffer.from(out);
}

/**
 * The authenticator code for `secret`. `stepOffset` 1 gives the next 30-second step's code,
 * which the server also accepts (a code is accepted once per step).
 */
export function totpCode(secret: string, stepOffset = 0, now = Date.now()): string {
  const counter = Math.floor(now / 1000 / 30) + stepOffset;
  const msg = Buffer.alloc(8);
  msg.writeBigUInt64BE(BigInt(counter));
  const mac = createHmac('sha1', base32Decode(secret)).update(msg).digest();
  const offset = mac[mac.length - 1]! & 0x0f;
  const code = (mac.readUInt32BE(offset) & 0x7fffffff) % 1_000_000;
  return String(code).padStart(6, '0');
}

/** Seeded members (fixtures of the development server; see devserver/README.md). */
export const members = {
  owner: { email: 'olivia.owner@acme.test', password: 'Owner-Acme-2026!', totp: '5KYB7NDPTPB3OBFWOS6Y5KYB7NDPTPB3' },
  admin: { email: 'adam.admin@acme.test', password: 'Admin-Acme-2026!', totp: 'FNDDE6AEO5VNSGUJX4ZOFNDDE6AEO5VN' },
  manager: { email: 'mona.manager@acme.test', password: 'Manager-Acme-2026!', totp: 'YB2VIIYJV6IAFERF2FBJYB2VIIYJV6IA' },
  member: { email: 'mike.member@acme.test', password: 'Member-Acme-2026!', totp: 'QWVG2TOPGHWSFP2HVUDEQWVG2TOPGHWS' },
  external: { email: 'erin.external@acme.test', password: 'Temporary-Erin-01', totp: '74OBV4EUZKD2RY7Y6Z6W74OBV4EUZKD2' },
  guest: { email: 'gary.guest@acme.test', password: 'Guest-Acme-2026!', totp: null },
  candidate: { email: 'cara.candidate@acme.test', password: 'Candidate-Acme-2026!', totp: null },
  borealisOwner: { email: 'bianca.borealis@borealis.test', password: 'Owner-Borealis-2026!', totp: 'FLSUYXAXUJZ55JVQ6F4MFLSUYXAXUJZ5' },
} as const;
