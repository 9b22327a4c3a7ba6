// Frame times while dragging on a board of 2,000 objects and 500 connectors, in headless Chromium
// against a running development server (with its test control, which this resets) and a built client:
//   ZO_API_URL=http://localhost:3000 ZO_WEB_URL=http://localhost:4173 node whiteboard/bench/drag_chromium.mjs
// Builds the board through the REST API, signs in as the seeded member, opens the board fitted to
// the window (every object drawn), drags one connected object for 120 pointer moves and prints
// the median and 95th percentile of the frame intervals during the drag. ZO_PROFILE=1 also records
// a JavaScript profile of the drag (Chromium's profiler through CDP) and prints the functions with
// the most time of their own; build the client with `--minify false` to read their names. ZO_TRACE=1
// records a Chromium trace and prints the main thread's time by event (script, style, layout, paint).
// ZO_SHOT=file.png saves a screenshot halfway through the drag (its time is counted in the frames).
import { createHmac } from 'node:crypto';
import { chromium } from 'playwright-core';

const API = process.env.ZO_API_URL ?? 'http://localhost:3000';
const WEB = process.env.ZO_WEB_URL ?? 'http://localhost:4173';
const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const MEMBER = { email: 'mike.member@acme.test', password: 'Member-Acme-2026!', totp: 'QWVG2TOPGHWSFP2HVUDEQWVG2TOPGHWS' };
const OBJECTS = 2_000;
const CONNECTORS = 500;
const COLUMNS = 50;

function totp(secret, offset = 0) {
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';
  let bits = 0;
  let value = 0;
  const bytes = [];
  for (const ch of secret) {
    value = (value << 5) | alphabet.indexOf(ch);
    bits += 5;
    if (bits >= 8) {
      bytes.push((value >>> (bits - 8)) & 0xff);
      bits -= 8;
    }
  }
  const msg = Buffer.alloc(8);
  msg.writeBigUInt64BE(BigInt(Math.floor(Date.now() / 30_000) + offset));
  const mac = createHmac('sha1', Buffer.from(bytes)).update(msg).digest();
  const at = mac[mac.length - 1] & 0x0f;
  return String((mac.readUInt32BE(at) & 0x7fffffff) % 1_000_000).padStart(6, '0');
}

async function post(path, body, token) {
  const res = await fetch(API + path, {
    method: 'POST',
    headers: { 'content-type': 'application/json', ...(token ? { authorization: `Bearer ${token}`, 'x-organisation-id': ORG } : {}) },
    body: JSON.stringify(body),
  });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  return res.json();
}

async function buildBoard() {
  // A fresh seed, so the sign-in codes of this half minute are unused.
  await fetch(`${API}/__control/reset`, { method: 'POST' });
  const login = await post('/auth/login', { email: MEMBER.email, password: MEMBER.password });
  const { tokens } = await post('/auth/mfa/verify', { mfaToken: login.mfaToken, code: totp(MEMBER.totp) });
  const name = `Drag bench ${Date.now()}`;
  const board = await post('/canvases', { name, visibility: 'private' }, tokens.accessToken);
  const shape = (i) => ({
    id: `s${i}`, type: 'SHAPE', x: (i % COLUMNS) * 90, y: Math.floor(i / COLUMNS) * 80, width: 60, height: 44, rotation: 0, zIndex: i + 1,
    parentId: null, locked: false, hidden: false, style: { shape: 'rounded', fill: '#eef4ff', stroke: '#1769e8', text: `#${i}`, fontSize: 13 }, metadata: {},
  });
  const link = (k) => ({
    ...shape(0), id: `c${k}`, type: 'CONNECTOR', zIndex: OBJECTS + k + 1, style: { routing: 'elbow', endArrow: true },
    metadata: { startObjectId: `s${k * 4}`, endObjectId: `s${(k * 4 + 51) % OBJECTS}` },
  });
  const all = [...Array.from({ length: OBJECTS }, (_, i) => shape(i)), ...Array.from({ length: CONNECTORS }, (_, k) => link(k))];
  for (let i = 0; i < all.length; i += 500) await post(`/canvases/${board.id}/objects/batch`, { create: all.slice(i, i + 500) }, tokens.accessToken);
  return name;
}

/** The functions with the most time of their own in a CPU profile, with where they are. */
function printProfile(profile) {
  const dt = new Map();
  for (let i = 0; i < profile.samples.length; i++) dt.set(profile.samples[i], (dt.get(profile.samples[i]) ?? 0) + (profile.timeDeltas[i] ?? 0));
  const self = new Map();
  let total = 0;
  for (const node of profile.nodes) {
    const us = dt.get(node.id) ?? 0;
    total += us;
    const f = node.callFrame;
    const key = `${f.functionName || '(anonymous)'} ${f.url.split('/').pop()}:${f.lineNumber + 1}`;
    self.set(key, (self.get(key) ?? 0) + us);
  }
  console.log(`profile: ${(total / 1000).toFixed(0)} ms sampled; most time of their own:`);
  for (const [key, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log(`  ${(us / 1000).toFixed(1).padStart(8)} ms  ${key}`);
}

/** Where the page's main thread spent the drag, by trace event (time of its own, nested events taken out). */
function printTrace(trace) {
  const events = (trace.traceEvents ?? trace).filter((e) => e.ph === 'X' && typeof e.dur === 'number');
  const main = events.find((e) => e.name === 'UpdateLayoutTree' || e.name === 'Layout');
  if (!main) return;
  const mine = events.filter((e) => e.pid === main.pid && e.tid === main.tid).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const self = new Map();
  const stack = [];
  for (const e of mine) {
    while (stack.length && stack.at(-1).ts + stack.at(-1).dur <= e.ts) stack.pop();
    const parent = stack.at(-1);
    if (parent) self.set(parent.name, (self.get(parent.name) ?? 0) - e.dur);
    self.set(e.name, (self.get(e.name) ?? 0) + e.dur);
    stack.push(e);
  }
  console.log('main thread by trace event (own time):');
  for (const [name, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 14)) console.log(`  ${(us / 1000).toFixed(1).padStart(8)} ms  ${name}`);
}

const pct = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((sorted.length * p) / 100))];

const boardName = await buildBoard();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  const page = await (await browser.newContext({ viewport: { width: 1400, height: 900 } })).newPage();
  await page.goto(WEB);
  await page.getByLabel('Email').fill(MEMBER.email);
  await page.getByLabel('Password', { exact: true }).fill(MEMBER.password);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await page.getByLabel('Authenticator code').fill(totp(MEMBER.totp, 1));
  await page.getByRole('button', { name: 'Verify and sign in' }).click();
  await page.getByRole('button', { name: 'Whiteboard' }).first().click();
  await page.getByRole('button', { name: new RegExp(boardName) }).click();
  await page.locator('[data-object-id="s0"]').waitFor();
  // ZO_FIT=0 keeps 100 %, where only the objects in view are drawn.
  if (process.env.ZO_FIT !== '0') await page.keyboard.press('1');
  await page.waitForTimeout(500);
  const drawn = await page.locator('[data-object-id]').count();
  const target = await page.locator('[data-object-id="s104"]').boundingBox();
  await page.evaluate(() => {
    const frames = [];
    const w = window;
    w.__frames = frames;
    const loop = (t) => { if (w.__dragging) frames.push(t); if (!w.__stop) requestAnimationFrame(loop); };
    requestAnimationFrame(loop);
    // Where long frames go: script, then rendering up to style and layout, then style and layout.
    w.__long = [];
    try {
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) {
          if (!w.__dragging) continue;
          const end = e.startTime + e.duration;
          w.__long.push({ script: (e.renderStart || end) - e.startTime, render: (e.styleAndLayoutStart || end) - (e.renderStart || end), layout: end - (e.styleAndLayoutStart || end), total: e.duration });
        }
      }).observe({ type: 'long-animation-frame', buffered: false });
    } catch { /* not offered by this browser */ }
  });
  const from = { x: target.x + target.width / 2, y: target.y + target.height / 2 };
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  if (process.env.ZO_TRACE) await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
  const cdp = process.env.ZO_PROFILE ? await page.context().newCDPSession(page) : null;
  if (cdp) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  await page.evaluate(() => { window.__dragging = true; });
  for (let i = 1; i <= 120; i++) {
    await page.mouse.move(from.x + i * 3, from.y + Math.sin(i / 10) * 60);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    if (process.env.ZO_SHOT && i === 60) await page.screenshot({ path: process.env.ZO_SHOT });
  }
  await page.mouse.up();
  if (cdp) printProfile((await cdp.send('Profiler.stop')).profile);
  if (process.env.ZO_TRACE) printTrace(JSON.parse((await browser.stopTracing()).toString()));
  const { frames, long } = await page.evaluate(() => {
    window.__stop = true;
    return { frames: window.__frames, long: window.__long };
  });
  const intervals = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
  console.log(`board: ${OBJECTS} objects, ${CONNECTORS} connectors; drawn after fit: ${drawn} boxes`);
  console.log(`frame interval while dragging: median ${pct(intervals, 50).toFixed(1)} ms, p95 ${pct(intervals, 95).toFixed(1)} ms (goal p95 < 33 ms) over ${intervals.length} frames`);
  if (long.length) {
    const mean = (k) => (long.reduce((t, e) => t + e[k], 0) / long.length).toFixed(1);
    console.log(`long frames: ${long.length}, mean ${mean('total')} ms = script ${mean('script')} + rendering ${mean('render')} + style and layout ${mean('layout')}`);
  }
} finally {
  await browser.close();
}
