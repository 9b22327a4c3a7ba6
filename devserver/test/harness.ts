import { fileURLToPath } from 'node:url';
import { io, type Socket } from 'socket.io-client';
import { startServer, type RunningServer, type StartOptions } from '../src/server.ts';
import { openSession, type TokenSet } from '../src/auth/sessions.ts';
import { base32Decode, totp } from '../src/auth/totp.ts';
import type { Ctx } from '../src/core/http.ts';

export const SEED_PATH = fileURLToPath(new URL('../seed.json', import.meta.url));
export const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
export const BOREALIS = '0b0e0000-0000-4000-8000-0000b03ea115';
export const CHANNELS = {
  general: '92f6fb2e-b9c0-48bf-90a1-27cd2e8020aa',
  leadership: '93c9c356-cd4b-402f-bac2-968370945fbc',
  partners: '4e203f0d-5780-490c-a74f-34c32eafb9d5',
  labNotes: '675dcd14-b467-4134-97fd-659f056ddd50',
};

export const PEOPLE = {
  owner: { email: 'olivia.owner@acme.test', password: 'Owner-Acme-2026!', totpSecret: '5KYB7NDPTPB3OBFWOS6Y5KYB7NDPTPB3', recovery: ['YD66-6XNW-Y6AS', '744A-EUD9-T5Z4'] },
  admin: { email: 'adam.admin@acme.test', password: 'Admin-Acme-2026!', totpSecret: 'FNDDE6AEO5VNSGUJX4ZOFNDDE6AEO5VN', recovery: ['CA8U-P8GY-6YSB'] },
  manager: { email: 'mona.manager@acme.test', password: 'Manager-Acme-2026!', totpSecret: 'YB2VIIYJV6IAFERF2FBJYB2VIIYJV6IA', recovery: ['3RU6-4XKA-CSJ9'] },
  member: { email: 'mike.member@acme.test', password: 'Member-Acme-2026!', totpSecret: 'QWVG2TOPGHWSFP2HVUDEQWVG2TOPGHWS', recovery: ['8RSS-LPFJ-LNFP', 'YTPQ-YH9L-NF4N'] },
  external: { email: 'erin.external@acme.test', password: 'Temporary-Erin-01', totpSecret: '74OBV4EUZKD2RY7Y6Z6W74OBV4EUZKD2', recovery: ['RNYV-3ZLA-5GZ3'] },
  guest: { email: 'gary.guest@acme.test', password: 'Guest-Acme-2026!', totpSecret: null, recovery: [] },
  candidate: { email: 'cara.candidate@acme.test', password: 'Candidate-Acme-2026!', totpSecret: null, recovery: [] },
  borealis: { email: 'bianca.borealis@borealis.test', password: 'Owner-Borealis-2026!', totpSecret: 'FLSUYXAXUJZ55JVQ6F4MFLSUYXAXUJZ5', recovery: ['5PDB-2KMZ-C56N'] },
} as const;

export type Person = keyof typeof PEOPLE;

export function startTestServer(options: Partial<StartOptions> = {}): Promise<RunningServer> {
  return startServer({ port: 0, seedPath: SEED_PATH, testControl: true, ...options });
}

/** The authenticator code of a secret, `offset` 30-second steps from now. */
export function codeOf(secret: string, offset = 0): string {
  return totp(base32Decode(secret)!, Date.now() / 1000 + offset * 30);
}

export interface Answer {
  status: number;
  body: any;
  headers: Headers;
}

export interface CallOptions {
  method?: string;
  body?: unknown;
  token?: string;
  org?: string;
  headers?: Record<string, string>;
  raw?: BodyInit;
}

/** One HTTP call as the client makes it; the answer's body parsed when it is JSON. */
export async function call(server: RunningServer, path: string, options: CallOptions = {}): Promise<Answer> {
  const headers: Record<string, string> = { Accept: 'application/json', ...options.headers };
  if (options.token) headers.Authorization = `Bearer ${options.token}`;
  if (options.org) headers['x-organisation-id'] = options.org;
  if (options.body !== undefined) headers['Content-Type'] ??= 'application/json';
  const response = await fetch(server.url + path, {
    method: options.method ?? (options.body !== undefined ? 'POST' : 'GET'),
    headers,
    body: options.raw ?? (options.body !== undefined ? JSON.stringify(options.body) : undefined),
  });
  const text = await response.text();
  let body: unknown = text;
  if ((response.headers.get('content-type') ?? '').includes('json') && text) body = JSON.parse(text);
  return { status: response.status, body, headers: response.headers };
}

/** A session opened directly in the store, for tests that are not about signing in. */
export async function sessionFor(server: RunningServer, person: Person): Promise<TokenSet & { userId: string; sessionId: string }> {
  const user = server.app.store.users.byEmail(PEOPLE[person].email)!;
  const ctx = { req: { headers: { 'x-device-name': 'Desktop app (Linux)' } }, ip: '127.0.0.1' } as unknown as Ctx;
  const tokens = await openSession(server.app, ctx, user);
  return { ...tokens, userId: user.id, sessionId: tokens.refreshToken.split('.')[0] };
}

export function connectSocket(server: RunningServer, token: string | undefined): Socket {
  return io(`${server.url}/realtime`, { auth: token ? { token } : {}, transports: ['websocket'], reconnection: false, forceNew: true });
}

/** A connected socket of the person, in the organisation and user rooms as the client joins them; added to `open` for closing. */
export async function memberSocket(server: RunningServer, person: Person, open: Socket[], organisationId = ACME) {
  const session = await sessionFor(server, person);
  const socket = connectSocket(server, session.accessToken);
  open.push(socket);
  await connected(socket);
  if ((await emitWithAck(socket, 'join-organisation', organisationId)).ok !== true) throw new Error('join-organisation refused');
  if ((await emitWithAck(socket, 'join-user')).ok !== true) throw new Error('join-user refused');
  return { socket, ...session };
}

/** Resolves once the socket connects, or rejects with the server's refusal text. */
export function connected(socket: Socket): Promise<void> {
  return new Promise((resolve, reject) => {
    socket.once('connect', () => resolve());
    socket.once('connect_error', (error) => reject(error));
  });
}

export function nextEvent<T = any>(socket: Socket, event: string, timeoutMs = 3000): Promise<T> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ${event} within ${timeoutMs} ms`)), timeoutMs);
    socket.once(event, (payload: T) => {
      clearTimeout(timer);
      resolve(payload);
    });
  });
}

export function emitWithAck(socket: Socket, event: string, arg?: unknown): Promise<{ ok: boolean; message?: string }> {
  return arg === undefined ? socket.timeout(3000).emitWithAck(event) : socket.timeout(3000).emitWithAck(event, arg);
}

/** Collects every delivery of an event, to show that something did NOT arrive. */
export function collect(socket: Socket, event: string): unknown[] {
  const seen: unknown[] = [];
  socket.on(event, (payload) => seen.push(payload));
  return seen;
}

export const decodeJwt = (token: string) => JSON.parse(Buffer.from(token.split('.')[1], 'base64url').toString('utf8'));
