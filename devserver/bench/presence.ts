/**
 * Realtime fan-out benchmark: N members connected to one organisation room, each
 * sending "presence" as the client does (at once, then every interval), for a
 * fixed run. Prints the server's processor time and the message rates.
 *
 *   npm run bench -w devserver            (500 members, 30 s interval, 60 s run)
 *   BENCH_MEMBERS=200 BENCH_SECONDS=20 BENCH_INTERVAL_MS=10000 npm run bench -w devserver
 *
 * The server runs as its own process on a free loopback port, with a generated seed.
 */
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { io, type Socket } from 'socket.io-client';

const MEMBERS = Number(process.env.BENCH_MEMBERS ?? 500);
const RUN_SECONDS = Number(process.env.BENCH_SECONDS ?? 60);
const INTERVAL_MS = Number(process.env.BENCH_INTERVAL_MS ?? 30_000);
const IDLE_SECONDS = Number(process.env.BENCH_IDLE_SECONDS ?? 10);
const PORT = Number(process.env.BENCH_PORT ?? 3000 + Math.floor(Math.random() * 20000) + 20000);
const ORG = 'be0c0000-0000-4000-8000-00000000be0c';
const PASSWORD = 'Bench-password-2026';
const base = `http://127.0.0.1:${PORT}`;
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

function writeSeed(dir: string): string {
  const members = Array.from({ length: MEMBERS }, (_, i) => ({
    email: `member${i}@bench.test`, password: PASSWORD, firstName: 'Bench', lastName: `Member ${i}`,
    totpSecret: null, mfaRequired: false, roleCategory: 'member', organisations: [ORG],
  }));
  const path = join(dir, 'seed.json');
  writeFileSync(path, JSON.stringify({ organisations: [{ id: ORG, name: 'Bench', slug: 'bench' }], members }));
  return path;
}

async function state() {
  return (await (await fetch(`${base}/__control/state`)).json()) as { sockets: number; relayed: number; cpuUserMicros: number; cpuSystemMicros: number; rssBytes: number };
}

async function login(i: number): Promise<string> {
  const answer = await fetch(`${base}/auth/login`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ email: `member${i}@bench.test`, password: PASSWORD }),
  });
  const body = (await answer.json()) as { tokens?: { accessToken: string } };
  if (!body.tokens) throw new Error(`login ${i} failed with ${answer.status}`);
  return body.tokens.accessToken;
}

async function main() {
  const dir = mkdtempSync(join(tmpdir(), 'zo-bench-'));
  const server = spawn(process.execPath, ['--import', 'tsx', fileURLToPath(new URL('../src/main.ts', import.meta.url))], {
    env: { ...process.env, PORT: String(PORT), SEED: writeSeed(dir), ZO_TEST_CONTROL: '1' },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const sockets: Socket[] = [];
  const timers: NodeJS.Timeout[] = [];
  try {
    for (let i = 0; i < 200; i++) {
      if (await fetch(`${base}/health`).then((r) => r.ok, () => false)) break;
      await sleep(100);
    }
    const tokens: string[] = [];
    // Sign-ins from one address are counted before their password is checked (ten within a minute
    // at most until they succeed), so they go in batches below that.
    const BATCH = 8;
    for (let i = 0; i < MEMBERS; i += BATCH) tokens.push(...(await Promise.all(Array.from({ length: Math.min(BATCH, MEMBERS - i) }, (_, k) => login(i + k)))));

    let received = 0;
    for (const token of tokens) {
      const socket = io(`${base}/realtime`, { auth: { token }, transports: ['websocket'], reconnection: false, forceNew: true });
      socket.on('presence', () => received++);
      await new Promise<void>((resolve, reject) => {
        socket.once('connect', () => resolve());
        socket.once('connect_error', reject);
      });
      socket.emit('join-organisation', ORG);
      socket.emit('join-user');
      sockets.push(socket);
    }
    await sleep(1000);

    const idleStart = await state();
    await sleep(IDLE_SECONDS * 1000);
    const idleEnd = await state();

    received = 0;
    const before = await state();
    const started = Date.now();
    let sent = 0;
    const room = `organisation:${ORG}`;
    for (const socket of sockets) {
      // Members connect at different moments, so their 30-second timers are spread out.
      const phase = Math.random() * INTERVAL_MS;
      const send = () => {
        socket.emit('presence', { room, status: 'online' });
        sent++;
      };
      timers.push(setTimeout(() => {
        send();
        timers.push(setInterval(send, INTERVAL_MS));
      }, phase));
    }
    await sleep(RUN_SECONDS * 1000);
    for (const t of timers) clearTimeout(t);
    await sleep(500);
    const after = await state();
    const seconds = (Date.now() - started) / 1000;

    const cpuMs = (s: typeof before) => (s.cpuUserMicros + s.cpuSystemMicros) / 1000;
    const busy = cpuMs(after) - cpuMs(before);
    const idle = cpuMs(idleEnd) - cpuMs(idleStart);
    const figures = {
      members: MEMBERS,
      connectedSockets: after.sockets,
      presenceIntervalMs: INTERVAL_MS,
      runSeconds: Number(seconds.toFixed(1)),
      presenceSent: sent,
      presenceRelayedByServer: after.relayed - before.relayed,
      deliveriesReceived: received,
      inboundPerSecond: Number((sent / seconds).toFixed(1)),
      outboundPerSecond: Number((received / seconds).toFixed(0)),
      serverCpuMs: Math.round(busy),
      serverCpuPercentOfOneCore: Number(((busy / (seconds * 1000)) * 100).toFixed(2)),
      serverCpuMicrosPerDelivery: Number(((busy * 1000) / Math.max(1, received)).toFixed(2)),
      idleBaselineCpuPercentOfOneCore: Number(((idle / (IDLE_SECONDS * 1000)) * 100).toFixed(2)),
      serverRssMiB: Number((after.rssBytes / 1048576).toFixed(1)),
    };
    console.log(JSON.stringify(figures, null, 2));
  } finally {
    for (const t of timers) clearTimeout(t);
    for (const s of sockets) s.close();
    server.kill('SIGTERM');
    rmSync(dir, { recursive: true, force: true });
  }
}

await main();
