import { setTransport, type TransportRequest, type TransportResponse } from '../api';
import { setTokenVault, type TokenVault, resetSessionMemory } from '../auth';
import { resetMemberIdentity } from '../local';
import { setClock, type Clock } from '../platform';

/** Test doubles for the network, the secure-token store and time. */

export interface FakeAnswer {
  status: number;
  body?: string;
  headers?: Record<string, string>;
}

export function answer(status: number, body?: unknown, headers: Record<string, string> = {}): FakeAnswer {
  return { status, body: body === undefined ? '' : typeof body === 'string' ? body : JSON.stringify(body), headers };
}

export function toResponse(a: FakeAnswer): TransportResponse {
  const headers = new Map(Object.entries(a.headers ?? {}).map(([k, v]) => [k.toLowerCase(), v]));
  return {
    status: a.status,
    header: (name) => headers.get(name.toLowerCase()) ?? null,
    text: async () => a.body ?? '',
    blob: async () => new Blob([a.body ?? '']),
  };
}

/** A transport answering through a handler; records every request. */
export function installFakeTransport(handler: (request: TransportRequest) => FakeAnswer | Promise<FakeAnswer>) {
  const requests: TransportRequest[] = [];
  setTransport(async (request) => {
    requests.push(request);
    // answer on a later turn, as a network would
    await Promise.resolve();
    return toResponse(await handler(request));
  });
  return requests;
}

export function installMemoryVault(initial: Record<string, string> = {}) {
  const items = new Map(Object.entries(initial));
  const reads: string[] = [];
  const vault: TokenVault = {
    read: async (account) => {
      reads.push(account);
      return items.get(account) ?? null;
    },
    write: async (account, token) => void items.set(account, token),
    remove: async (account) => void items.delete(account),
  };
  setTokenVault(vault);
  return { items, reads };
}

/** Time that only moves when told; sleeps resolve at once and are recorded. */
export function installFakeClock(start = 1_700_000_000_000) {
  const sleeps: number[] = [];
  const timers: Array<{ ms: number; callback: () => void; cancelled: boolean }> = [];
  const fake: Clock & { time: number } = {
    time: start,
    now: () => fake.time,
    sleep: async (ms) => void sleeps.push(ms),
    setTimer: (callback, ms) => {
      const timer = { ms, callback, cancelled: false };
      timers.push(timer);
      return timer;
    },
    clearTimer: (handle) => {
      (handle as { cancelled: boolean }).cancelled = true;
    },
  };
  setClock(fake);
  /** Runs the one live timer, as if its time had come. */
  const fireTimer = () => {
    const timer = timers.find((t) => !t.cancelled);
    if (!timer) throw new Error('no live timer');
    timer.cancelled = true;
    timer.callback();
  };
  return { clock: fake, sleeps, timers, fireTimer, liveTimers: () => timers.filter((t) => !t.cancelled) };
}

/** A JWT-shaped token whose payload carries the given claims (unsigned; the client never checks signatures). */
export function fakeJwt(claims: Record<string, unknown>): string {
  const encode = (value: unknown) => btoa(JSON.stringify(value)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  return `${encode({ alg: 'HS256', typ: 'JWT' })}.${encode(claims)}.signature`;
}

export function resetFakes(): void {
  resetMemberIdentity();
  setTransport(null);
  setTokenVault(null);
  setClock(null);
  resetSessionMemory();
}
