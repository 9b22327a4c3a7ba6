// What the ringing tests in the shell share: the browser client served to a
// member in headless Chromium (who calls from a direct message as anyone
// does), a caller ringing over the realtime socket without a page, the
// harness's microphone fed with a tone, the system notifications the app
// sends on the session bus, and the app page's own clock of a call (when the
// ringing screen showed, when the call connected).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { io } from 'socket.io-client';
import { fakeCameraFile } from '../fake_camera.mjs';
import { sleep } from './launch_env.mjs';
import { ACME, api, browserContextOptions, root, totpCode } from './road_steps.mjs';

const fifo = path.join(process.env.XDG_RUNTIME_DIR ?? '/nonexistent', 'pipe');

// Keeps the harness's pipe source (the sound server's default input) fed with a 440 Hz tone, as a voice would.
export function feedMicrophone() {
  assert.ok(fs.existsSync(fifo), `no pipe source FIFO at ${fifo} (run under the harness)`);
  const fd = fs.openSync(fifo, fs.constants.O_RDWR | fs.constants.O_NONBLOCK);
  const chunk = new Float32Array(4800);
  let n = 0;
  const timer = setInterval(() => {
    for (let i = 0; i < chunk.length; i++, n++) chunk[i] = 0.5 * Math.sin((2 * Math.PI * 440 * n) / 48000);
    try {
      fs.writeSync(fd, Buffer.from(chunk.buffer));
    } catch (e) {
      if (e.code !== 'EAGAIN') throw e;
    }
  }, 100);
  return () => {
    clearInterval(timer);
    fs.closeSync(fd);
  };
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml', '.png': 'image/png', '.json': 'application/json', '.woff2': 'font/woff2', '.wasm': 'application/wasm', '.mp3': 'audio/mpeg', '.ttf': 'font/ttf' };

// The built client (dist/, the same files the app embeds) served on a free loopback port, as a
// static host serves it to a browser: unknown paths get the page, so its own routes load.
export async function serveWebClient() {
  const dist = path.join(root, 'dist');
  assert.ok(fs.existsSync(path.join(dist, 'index.html')), 'dist/ is missing: build the web client first');
  const server = http.createServer((req, res) => {
    const wanted = path.normalize(decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname));
    let file = path.join(dist, wanted);
    if (!file.startsWith(dist + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) file = path.join(dist, 'index.html');
    res.writeHead(200, { 'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  server.listen(0, '127.0.0.1');
  await new Promise((r) => server.once('listening', r));
  return {
    url: `http://localhost:${server.address().port}`,
    close: () => new Promise((r) => {
      server.close(r);
      server.closeAllConnections();
    }),
  };
}

// In the member's page before anything loads: every peer connection the client makes is kept, so
// the test can read what arrived over it.
// The moment the ring left (the realtime socket's "call.ring" frame), the first connected peer
// connection and the first track received are noted too, as epoch milliseconds.
function recordPeerConnections() {
  const Original = window.RTCPeerConnection;
  window.__pcs = [];
  window.__clock = { rang: null, connected: null, track: null };
  window.RTCPeerConnection = class extends Original {
    constructor(...args) {
      super(...args);
      window.__pcs.push(this);
      this.addEventListener('track', () => (window.__clock.track ??= Date.now()));
      this.addEventListener('connectionstatechange', () => {
        if (this.connectionState === 'connected') window.__clock.connected ??= Date.now();
      });
    }
  };
  const send = WebSocket.prototype.send;
  WebSocket.prototype.send = function (data) {
    if (typeof data === 'string' && data.includes('"call.ring"')) window.__clock.rang ??= Date.now();
    return send.call(this, data);
  };
}

// Sums over the inbound audio and video of every live peer connection of the page.
async function receivedInPage() {
  const out = { audioEnergy: 0, videoFrames: 0, connected: false };
  for (const pc of window.__pcs ?? []) {
    if (pc.connectionState === 'closed') continue;
    if (pc.connectionState === 'connected') out.connected = true;
    (await pc.getStats()).forEach((s) => {
      if (s.type !== 'inbound-rtp') return;
      if (s.kind === 'audio') out.audioEnergy += s.totalAudioEnergy ?? 0;
      else out.videoFrames += s.framesDecoded ?? 0;
    });
  }
  return out;
}

// A member using the browser client in headless Chromium with made-up camera and microphone (a
// small moving picture, see fakeCameraFile, and beeps).
export class BrowserMember {
  static async open(webUrl) {
    const browser = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', `--use-file-for-fake-video-capture=${fakeCameraFile()}`, '--disable-features=WebRtcHideLocalIpsWithMdns', '--autoplay-policy=no-user-gesture-required'],
    });
    const page = await (await browser.newContext(browserContextOptions({ viewport: { width: 1280, height: 800 } }))).newPage();
    await page.addInitScript(recordPeerConnections);
    await page.goto(webUrl);
    return new BrowserMember(browser, page);
  }

  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
  }

  // The sign-in card: e-mail and password, then the authenticator code, until the workspace shows.
  async signIn(member) {
    const { page } = this;
    await page.getByLabel('Email').fill(member.email, { timeout: 20_000 });
    await page.getByLabel('Password', { exact: true }).fill(member.password);
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await page.getByLabel('Authenticator code').fill(totpCode(member.totp));
    await page.getByRole('button', { name: 'Verify and sign in' }).click();
    await page.getByTestId('workspace-member').filter({ hasText: member.name }).waitFor({ timeout: 20_000 });
  }

  // Opens the direct conversation with `name` and presses the header's video call button.
  async videoCall(name) {
    const { page } = this;
    await page.getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: 'Messages' }).click();
    const dm = page.getByTestId('dm-screen');
    await dm.getByRole('navigation', { name: 'Messages' }).getByRole('button', { name: new RegExp(name) }).click();
    await dm.getByRole('heading', { level: 1, name }).waitFor();
    await page.getByRole('button', { name: 'Start video call' }).click();
  }

  received() {
    return this.page.evaluate(receivedInPage);
  }

  clock() {
    return this.page.evaluate(() => window.__clock);
  }

  close() {
    return this.browser.close();
  }
}

// A member's realtime connection without a page, in the member's organisation: `ring(call)` sends
// a "call.ring" as the client does.
export async function ringerOf(tokens) {
  const socket = io(`${api}/realtime`, { auth: { token: tokens.accessToken }, transports: ['websocket'], reconnection: false });
  try {
    await new Promise((resolve, reject) => {
      socket.once('connect', resolve);
      socket.once('connect_error', reject);
    });
    const joined = await socket.timeout(5000).emitWithAck('join-organisation', ACME);
    assert.ok(joined?.ok !== false, `join-organisation: ${JSON.stringify(joined)}`);
  } catch (error) {
    socket.close();
    throw error;
  }
  return {
    async ring(call) {
      const rang = await socket.timeout(5000).emitWithAck('call.ring', call);
      assert.equal(rang?.ok, true, `call.ring: ${JSON.stringify(rang)}`);
    },
    close: () => socket.close(),
  };
}

// The notifications sent to the session bus's notification service while it runs (a monitor of
// the bus sees each Notify call, whether or not a notification daemon answers it).
export async function watchNotifications() {
  assert.ok(process.env.DBUS_SESSION_BUS_ADDRESS, 'no session bus (run under the harness)');
  const monitor = spawn('dbus-monitor', ['--session', "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"], { stdio: ['ignore', 'pipe', 'ignore'] });
  let text = '';
  monitor.stdout.on('data', (c) => (text += c));
  // The monitor is in place once it has printed its own name acquisition.
  for (let i = 0; i < 50 && !text; i++) await sleep(50);
  return {
    // Each Notify call as {app, title, body} (its first, fourth and fifth arguments).
    calls() {
      return text
        .split(/\n(?=method call )/)
        .filter((block) => block.startsWith('method call ') && /member=Notify/.test(block))
        .map((block) => {
          const strings = [...block.matchAll(/^\s+string "(.*)"$/gm)].map((m) => m[1]);
          return { app: strings[0], title: strings[2], body: strings[3] };
        });
    },
    stop: () => monitor.kill('SIGTERM'),
  };
}

// Records in the app's page, every 10 ms, when the ringing screen first showed and when the shown
// call room was first connected (no "Reconnecting…" in its header), as epoch milliseconds.
export function startPageClock(app) {
  return app.execute(`
    const clock = (window.__ringClock = { ringing: null, answered: null, connected: null });
    document.addEventListener('click', (e) => {
      if (e.target.closest?.('[aria-label="Answer call"]')) clock.answered ??= Date.now();
    }, true);
    const timer = setInterval(() => {
      if (!clock.ringing && document.querySelector('[data-testid="incoming-call"]')) clock.ringing = Date.now();
      const room = [...document.querySelectorAll('[data-testid="call-room"]')].find((r) => r.offsetParent !== null);
      if (clock.answered && !clock.connected && room && !room.querySelector('header')?.textContent.includes('Reconnecting')) clock.connected = Date.now();
      if (clock.connected) clearInterval(timer);
    }, 10);`);
}

export const pageClock = (app) => app.execute('return window.__ringClock ?? null;');

// Clicks the element of the app's page that `selector` finds (a button without text, by its label).
export async function clickIn(app, selector, what) {
  await app.waitFor(`return !!document.querySelector(${JSON.stringify(selector)})`, what);
  const id = await app.execute(`return document.querySelector(${JSON.stringify(selector)});`);
  await app.command('POST', `/element/${id['element-6066-11e4-a52e-4f735466cecf']}/click`, {});
}

// The app's shown call: the kinds of its own tracks that are live and on.
export const LIVE_SELF_TRACKS = `
  const room = [...document.querySelectorAll('[data-testid="call-room"]')].find((r) => !r.closest('[hidden]'));
  const video = room?.querySelector('[data-testid="tile-self"] video');
  return (video?.srcObject?.getTracks?.() ?? []).filter((t) => t.readyState === 'live' && t.enabled).map((t) => t.kind).sort();`;

// Counts the native camera's frames as the shell hands them to the page; answers a reader of the count.
export async function countCameraFrames(app) {
  await app.executeAsync(`const done = arguments[0];
    window.__cameraFrames = 0;
    window.__ZENTROVA_ONE__.listen('camera-frame', () => window.__cameraFrames++).then(() => done(), () => done());`);
  return () => app.execute('return window.__cameraFrames;');
}

// What the app shows of its calls, the relay client's trail in its local database and the test
// relay's rooms, for a failure's message.
export async function callState(app, server) {
  const shown = await app
    .execute(`return [...document.querySelectorAll('[data-testid="call-room"], [data-testid="call-overlay"]')].map((e) => e.innerText.replace(/\\s+/g, ' ').slice(0, 120));`)
    .catch((e) => String(e));
  const trail = await app
    .invoke('plugin:sql|select', { db: 'sqlite:zentrova-one.db', query: 'SELECT event, detail FROM sfu_debug ORDER BY id', values: [] })
    .then((r) => (r.ok ?? []).map((row) => `${row.event} ${row.detail ?? ''}`.slice(0, 160)))
    .catch(() => []);
  const relay = await server.control('relay', undefined, 'GET').catch(() => null);
  const media = await app
    .executeAsync(`const done = arguments[0];
      const has = !!navigator.mediaDevices?.getUserMedia && window.isSecureContext;
      if (!has) return done('no getUserMedia');
      const late = setTimeout(() => done('getUserMedia pending after 3 s'), 3000);
      navigator.mediaDevices.getUserMedia({ audio: true }).then(() => done('getUserMedia granted'), (e) => done('getUserMedia refused: ' + e)).finally(() => clearTimeout(late));`)
    .catch((e) => String(e));
  // What the web view answers for a camera of its own, and the tracks the shown call sends.
  const camera = await app
    .executeAsync(`const done = arguments[0];
      if (!navigator.mediaDevices?.getUserMedia || !window.isSecureContext) return done('no getUserMedia');
      const late = setTimeout(() => done('pending after 3 s'), 3000);
      navigator.mediaDevices.getUserMedia({ video: true }).then((s) => {
        const answer = s.getTracks().map((t) => t.kind + ' ' + t.readyState + ' "' + t.label + '"').join(', ');
        s.getTracks().forEach((t) => t.stop());
        done('granted: ' + answer);
      }, (e) => done('refused: ' + e)).finally(() => clearTimeout(late));`)
    .catch((e) => String(e));
  const sent = await app
    .execute(`return [...document.querySelectorAll('[data-testid="tile-self"] video')].map((v) => (v.srcObject?.getTracks?.() ?? []).map((t) => t.kind + ' ' + t.readyState + ' "' + t.label + '"').join(', '));`)
    .catch((e) => String(e));
  // Whether the web view lets an audio context start (the native microphone plays through one).
  const audioContext = await app
    .executeAsync(`const done = arguments[0];
      const context = new AudioContext();
      const late = setTimeout(() => done('resume pending after 2 s, ' + context.state), 2000);
      context.resume().then(() => done('resumed, ' + context.state), (e) => done('resume refused: ' + e)).finally(() => clearTimeout(late));`)
    .catch((e) => String(e));
  return JSON.stringify({ shown, trail, relay, media, camera, sent, audioContext });
}

// Plays what a ChromiumMember receives (Chromium decodes received sound, and counts its energy,
// only while something plays it), as the client's call room does.
export function playReceivedSound(member) {
  return member.page.evaluate(() => {
    const { pc } = window.__call;
    const play = (track) => {
      if (track.kind !== 'audio') return;
      const audio = new Audio();
      audio.srcObject = new MediaStream([track]);
      void audio.play().catch(() => undefined);
    };
    pc.getReceivers().forEach((r) => play(r.track));
    pc.addEventListener('track', (e) => play(e.track));
  });
}
