// What the main-road, offline and fault files share: the development server
// behind a switch on a free port (so a test can make it unreachable and bring it
// back without losing its sessions and messages; the app is launched to reach the
// switch, ZENTROVA_ONE_API_ORIGIN), authenticator codes, the sign-in steps, the
// tray's "Quit" over D-Bus, the app's exit status and screenshots.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createHmac } from 'node:crypto';
import { once } from 'node:events';
import { chmodSync, mkdirSync, mkdtempSync, openSync, readFileSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { press, sleep, textOf, typeInto } from './launch_env.mjs';
import { appBinary } from './webdriver.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// Where the app reaches this file's development server: the switch in front of it, once
// serverForSuite() or startServer() started one.
export let api = 'http://localhost:3000';
export const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
export const GENERAL = '92f6fb2e-b9c0-48bf-90a1-27cd2e8020aa';

export const members = {
  mike: { email: 'mike.member@acme.test', password: 'Member-Acme-2026!', totp: 'QWVG2TOPGHWSFP2HVUDEQWVG2TOPGHWS', name: 'Mike Member' },
  mona: { email: 'mona.manager@acme.test', password: 'Manager-Acme-2026!', totp: 'YB2VIIYJV6IAFERF2FBJYB2VIIYJV6IA', name: 'Mona Manager' },
  adam: { email: 'adam.admin@acme.test', password: 'Admin-Acme-2026!', totp: 'FNDDE6AEO5VNSGUJX4ZOFNDDE6AEO5VN', name: 'Adam Admin' },
};

function base32Decode(text) {
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';
  let bits = '';
  for (const c of text.replace(/=+$/, '')) bits += alphabet.indexOf(c).toString(2).padStart(5, '0');
  const bytes = [];
  for (let i = 0; i + 8 <= bits.length; i += 8) bytes.push(parseInt(bits.slice(i, i + 8), 2));
  return Buffer.from(bytes);
}

// The code an authenticator app shows (RFC 6238: SHA-1, 30 s, 6 digits).
export function totpCode(secret, now = Date.now()) {
  const message = Buffer.alloc(8);
  message.writeBigUInt64BE(BigInt(Math.floor(now / 1000 / 30)));
  const mac = createHmac('sha1', base32Decode(secret)).update(message).digest();
  const offset = mac[mac.length - 1] & 0x0f;
  return String((mac.readUInt32BE(offset) & 0x7fffffff) % 1_000_000).padStart(6, '0');
}

async function healthy(url) {
  try {
    return (await fetch(`${url}/health`, { signal: AbortSignal.timeout(1000) })).ok;
  } catch {
    return false;
  }
}

// A TCP switch on a free port in front of the server: `down()` refuses and cuts
// every connection, as a stopped server would; `up()` listens again on the same port.
class Switch {
  constructor() {
    this.target = null;
    this.port = 0;
    this.sockets = new Set();
    this.server = null;
  }
  async up() {
    if (this.server) return;
    this.server = net.createServer((client) => {
      const upstream = net.connect(this.target, '127.0.0.1');
      for (const s of [client, upstream]) {
        this.sockets.add(s);
        s.on('close', () => this.sockets.delete(s));
        s.on('error', () => {});
      }
      client.pipe(upstream).pipe(client);
      client.on('close', () => upstream.destroy());
      upstream.on('close', () => client.destroy());
    });
    this.server.listen(this.port, '127.0.0.1');
    await once(this.server, 'listening');
    this.port = this.server.address().port;
  }
  async down() {
    if (!this.server) return;
    const closed = once(this.server, 'close');
    this.server.close();
    for (const s of this.sockets) s.destroy();
    this.sockets.clear();
    this.server = null;
    await closed;
  }
}

// Starts the development server with its test control on a port of its own, reachable
// through a switch on another; the apps this process launches reach the switch
// (ZENTROVA_ONE_API_ORIGIN, a development build's test setting).
export async function startServer() {
  const gate = new Switch();
  await gate.up();
  api = `http://localhost:${gate.port}`;
  process.env.ZENTROVA_ONE_API_ORIGIN = api;
  const log = path.join(mkdtempSync(path.join(os.tmpdir(), 'zo-devserver-')), 'server.log');
  const out = openSync(log, 'a');
  const child = spawn(process.execPath, ['--import', 'tsx', 'src/main.ts'], {
    cwd: path.join(root, 'devserver'),
    // The file store's signed addresses are made on the switch's address, which the app reaches.
    env: { ...process.env, ZO_TEST_CONTROL: '1', PORT: '0', ZO_PUBLIC_URL: api },
    detached: true,
    stdio: ['ignore', out, out],
  });
  let direct = null;
  for (let i = 0; i < 600 && !direct && child.exitCode === null; i++) {
    const port = /listening on http:\/\/localhost:(\d+)/.exec(readFileSync(log, 'utf8'))?.[1];
    if (port && (await healthy(`http://127.0.0.1:${port}`))) direct = `http://127.0.0.1:${port}`;
    else await sleep(100);
  }
  if (!direct) {
    // A server left running would keep this test file's process alive for good.
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {}
    await gate.down();
    const tail = readFileSync(log, 'utf8').split('\n').slice(-20).join('\n');
    assert.fail(`the development server did not come up within 60 s; its log:\n${tail}`);
  }
  gate.target = Number(new URL(direct).port);
  const control = async (route, body, method = 'POST') => {
    const res = await fetch(`${direct}/__control/${route}`, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    assert.ok(res.ok, `control ${route}: ${res.status}`);
    return res.status === 204 ? null : res.json().catch(() => null);
  };
  return {
    direct,
    log,
    control,
    up: () => gate.up(),
    down: () => gate.down(),
    async stop() {
      await gate.down();
      const exited = once(child, 'exit');
      try {
        process.kill(-child.pid, 'SIGTERM');
      } catch {}
      await exited;
    },
  };
}

// Browser contexts of the built client in Chromium (the other members) reach the same server as
// the app: the development client takes its server from this cookie (web/app/api/runtime_origins.ts).
export function browserContextOptions(options = {}) {
  const cookie = { name: 'zentrova-one-api-origin', value: api, domain: 'localhost', path: '/', expires: -1, httpOnly: false, secure: false, sameSite: 'Lax' };
  return { ...options, storageState: { cookies: [cookie], origins: [] } };
}

// The development server of one test file, started before its tests and stopped after them.
// `fresh()` makes it reachable, resets it to its seed and answers it.
export function serverForSuite() {
  let server = null;
  before(async () => {
    server = await startServer();
  });
  after(async () => server?.stop());
  return {
    async fresh() {
      await server.up();
      await server.control('reset');
      return server;
    },
  };
}

// The keyring outlives a test within the harness: leave no session behind.
export async function forgetSession(app) {
  for (const account of ['zentrova-one:accessToken', 'zentrova-one:refreshToken'])
    await app.invoke('delete_secure_token', { service: 'zentrova-one', account });
}

// Signs a member in straight against the server (no UI): answers the tokens.
export async function signInDirect(baseUrl, member) {
  const post = async (route, body) => {
    const res = await fetch(`${baseUrl}${route}`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
    assert.ok(res.ok, `${route}: ${res.status}`);
    return res.json();
  };
  const first = await post('/auth/login', { email: member.email, password: member.password });
  if (first.tokens) return first.tokens;
  // A code used by another sign-in within this half minute is refused: take the next step's then.
  for (const offset of [0, 30_000]) {
    const res = await fetch(`${baseUrl}/auth/mfa/verify`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ mfaToken: first.mfaToken, code: totpCode(member.totp, Date.now() + offset) }),
    });
    if (res.ok) return (await res.json()).tokens;
  }
  throw new Error(`cannot sign ${member.email} in`);
}

// The messages of a channel as the server keeps them, oldest first.
export async function channelMessages(baseUrl, tokens, channelId = GENERAL) {
  const res = await fetch(`${baseUrl}/channels/${channelId}/messages?limit=100`, {
    headers: { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME },
  });
  assert.ok(res.ok, `messages: ${res.status}`);
  const page = await res.json();
  return page.items ?? page.data ?? page;
}

// Waits until the page shows the workspace or the sign-in card.
export async function landing(app) {
  for (let i = 0; i < 600; i++) {
    const member = await textOf(app, 'workspace-member');
    const card = await textOf(app, 'sign-in-card');
    if (member !== null || card !== null) return { member, signInCard: card !== null };
    await sleep(50);
  }
  throw new Error('neither the workspace nor the sign-in card showed');
}

// The sign-in card's steps: e-mail and password, then the authenticator code.
export async function signInThroughCard(app, member, { beforeClick } = {}) {
  await typeInto(app, 'Email', member.email);
  await typeInto(app, 'Password', member.password);
  await press(app, 'Sign in');
  await typeInto(app, 'Authenticator code', totpCode(member.totp));
  await beforeClick?.();
  await press(app, 'Verify and sign in');
  await app.waitFor(
    `return document.querySelector('[data-testid="workspace-member"]')?.textContent === ${JSON.stringify(member.name)}`,
    'the workspace',
  );
}

// A copy of the executable's launcher that records the exit status, so a test
// can see how the app ended while WebKitWebDriver owns its process.
export function exitRecordingBinary() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'zo-exit-'));
  const status = path.join(dir, 'status');
  const script = path.join(dir, 'zentrova-one');
  writeFileSync(script, `#!/bin/sh\n"${appBinary}" "$@"\necho $? > "${status}"\n`);
  chmodSync(script, 0o755);
  return {
    binary: script,
    async status(timeoutMs = 15000) {
      for (let i = 0; i < timeoutMs / 100; i++) {
        try {
          return Number(readFileSync(status, 'utf8').trim());
        } catch {}
        await sleep(100);
      }
      return null;
    },
  };
}

// Process ids of the app (our executable) among the descendants of `pid`.
export function appPidsUnder(pid) {
  const out = [];
  const walk = (p) => {
    let children = [];
    try {
      children = execFileSync('pgrep', ['-P', String(p)], { encoding: 'utf8' }).split('\n').filter(Boolean).map(Number);
    } catch {}
    for (const c of children) {
      try {
        if (readFileSync(`/proc/${c}/cmdline`, 'utf8').split('\0')[0] === appBinary) out.push(c);
      } catch {}
      walk(c);
    }
  };
  walk(pid);
  return out;
}

const gdbus = (...args) =>
  execFileSync('gdbus', ['call', '--session', '--timeout', '3', ...args], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });

// Activates the tray menu's "Quit" the way a tray host does: the menu the
// indicator exports over D-Bus (com.canonical.dbusmenu) gets a "clicked" event.
export function quitFromTray(appPid) {
  trayQuit(appPid)();
}

// The tray menu's "Quit" of the app found on the session bus, as a function that clicks it: a test
// that times Quit finds the menu first and times the click alone.
export function trayQuit(appPid) {
  const names = gdbus('--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus', '--method', 'org.freedesktop.DBus.ListNames');
  for (const name of names.match(/:\d+\.\d+/g) ?? []) {
    let pid;
    try {
      pid = Number(/(\d+)\D*$/.exec(gdbus('--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus',
        '--method', 'org.freedesktop.DBus.GetConnectionUnixProcessID', name))[1]);
    } catch {
      continue;
    }
    if (pid !== appPid) continue;
    const menu = '/org/ayatana/NotificationItem/zentrova_one/Menu';
    let layout;
    try {
      layout = gdbus('--dest', name, '--object-path', menu, '--method', 'com.canonical.dbusmenu.GetLayout', '--', '0', '-1', '@as []');
    } catch {
      continue;
    }
    const id = /\((\d+), \{'label': <'Quit'>/.exec(layout)?.[1];
    assert.ok(id, `no "Quit" in the tray menu: ${layout}`);
    return () => gdbus('--dest', name, '--object-path', menu, '--method', 'com.canonical.dbusmenu.Event', id, 'clicked', '<0>', '0');
  }
  throw new Error('the tray menu of the app is not on the session bus');
}

// Saves the window as a PNG under test-results/shell/<folder>/<name>.png.
export async function screenshot(app, folder, name) {
  // let the page paint what the last step changed before the window is read
  await app.executeAsync('const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 300)));');
  const dir = path.join(root, 'test-results/shell', folder);
  mkdirSync(dir, { recursive: true });
  // Without GL compositing WebKit takes the snapshot at the next repaint, which a still page
  // never makes: a nearly transparent pixel that changes every frame keeps repaints coming.
  await app.execute(`const d = document.createElement('div');
    d.id = '__zo_repaint'; d.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0.01;pointer-events:none';
    document.body.append(d);
    let n = 0; const timer = setInterval(() => { if (!d.isConnected) clearInterval(timer); d.style.opacity = n++ % 2 ? '0.01' : '0.02'; }, 16);`);
  let png;
  try {
    png = await app.command('GET', '/screenshot');
  } finally {
    await app.execute(`document.getElementById('__zo_repaint')?.remove();`).catch(() => {});
  }
  writeFileSync(path.join(dir, `${name}.png`), Buffer.from(png, 'base64'));
}
