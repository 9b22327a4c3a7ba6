// Whole-app baselines on the main road, printed as figures (not a test):
//   - exec to the splash on screen, and the sign-in click to home;
//   - proportional set size (Pss of /proc/<pid>/smaps_rollup) idle on home after sign-in,
//     summed over the app and its WebKit processes, beside the same built client in
//     `chromium --app=...` (all its processes) against the same server; private memory (Uss) and
//     anonymous memory beside it (Pss and Uss move when other programs on the machine map the same
//     libraries; anonymous memory, the processes' own heaps, JavaScript and caches, does not).
// Run under the harness and the shared lock:
//   flock /tmp/zo-e2e.lock bash -c "source scripts/harness.sh; harness_start; node bench/main_road_baseline.mjs"
// Needs dist/ and build/zentrova-one (bash scripts/build.sh) and a free port 3000.
// Options (to compare builds or settings side by side in one run, the figures being ratios):
//   --app NAME=BINARY[,VAR=VALUE...]  an app to measure (repeatable; default build/zentrova-one),
//                                     with extra environment variables for it
//   --rounds N                        measure every app and Chromium N times, interleaved
//   --breakdown                       print each app process's Pss by mapping (heap, anonymous,
//                                     shared memory, fonts, the largest libraries)
//   --no-chromium                     leave Chromium out
//   --screenshots DIR                 a screenshot of each app idle on home, into DIR
//   --idle SECONDS                    how long each app idles on home before it is read (10 s by
//                                     default; WebKit drops the decoded images of screens no longer
//                                     shown a minute after they go, which a longer idle shows)
//   --script-step                     after the memory is read, time a script-heavy step in the page
//                                     (JSON, sorting, string and object work; for JIT settings)
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { freshEnv, sleep } from '../e2e/shell/launch_env.mjs';
import { forgetSession, landing, members, root, screenshot, startServer, totpCode } from '../e2e/shell/road_steps.mjs';
import { appBinary, launchApp } from '../e2e/shell/webdriver.mjs';
import { press, typeInto } from '../e2e/shell/launch_env.mjs';
import { breakdown, comm, descendants, mb, pssKb, sumAnon, sumPss, ussKb } from './process_memory.mjs';

// A script-heavy step timed in the page: builds, serialises, parses and sorts 100,000 records and
// matches their texts, five times; answers the median of the five passes in milliseconds. Long enough
// for every tier of the JavaScript engine's compilers to take part.
const SCRIPT_STEP = `const passes = [];
  for (let pass = 0; pass < 5; pass++) {
    const t = performance.now();
    const records = Array.from({ length: 100000 }, (_, i) => ({ id: 'm' + i, at: (i * 7919) % 100003, text: 'message ' + i + ' from member ' + (i % 97) }));
    const parsed = JSON.parse(JSON.stringify(records));
    parsed.sort((a, b) => a.at - b.at || a.id.localeCompare(b.id));
    let hits = 0;
    for (const r of parsed) if (/member (1|2)\\d$/.test(r.text)) hits += r.text.length;
    if (hits === 0) throw new Error('no hits');
    passes.push(performance.now() - t);
  }
  return passes.sort((a, b) => a - b)[2];`;

const argv = process.argv.slice(2);
const option = (name) => argv.includes(name);
const valuesOf = (name) => argv.flatMap((a, i) => (argv[i - 1] === name ? [a] : []));
const apps = (valuesOf('--app').length ? valuesOf('--app') : [`app=${appBinary}`]).map((spec) => {
  const [nameBinary, ...vars] = spec.split(',');
  const [name, binary] = nameBinary.split('=');
  return { name, binary: path.resolve(binary), env: Object.fromEntries(vars.map((v) => v.split('='))) };
});
const rounds = Number(valuesOf('--rounds')[0] ?? 1);
const IDLE_MS = Number(valuesOf('--idle')[0] ?? 10) * 1000;

// Signs Mike in through the card (waiting for a fresh authenticator step: a code is spent once).
async function measureApp({ name, binary, env }) {
  await sleep(30_000 - (Date.now() % 30_000) + 500);
  const app = await launchApp({ env: { ...freshEnv(), ...env }, binary });
  try {
    await app.waitFor(`return !!document.querySelector('[data-testid="splash"]')`, 'the splash');
    const splashMs = Date.now() - app.started;
    await landing(app);
    await typeInto(app, 'Email', members.mike.email);
    await typeInto(app, 'Password', members.mike.password);
    await press(app, 'Sign in');
    await typeInto(app, 'Authenticator code', totpCode(members.mike.totp));
    const clicked = Date.now();
    await press(app, 'Verify and sign in');
    await app.waitFor(`return !!document.querySelector('[data-testid="home-page"]')`, 'home');
    const homeMs = Date.now() - clicked;
    await sleep(IDLE_MS);
    const emojiFiles = await app.execute(`return performance.getEntriesByType('resource').filter((e) => e.name.includes('/fonts/')).map((e) => e.name.split('/').pop())`);
    const procs = descendants(app.driver.pid).filter((p) => !['WebKitWebDriver', 'sh'].includes(comm(p)));
    const shots = valuesOf('--screenshots')[0];
    if (shots) await screenshot(app, shots, `home-${name}`).catch((e) => console.log(`no screenshot: ${e}`));
    const memory = {
      pss: sumPss(procs), uss: procs.reduce((n, p) => n + ussKb(p), 0), anon: sumAnon(procs),
      procs: procs.map((p) => `${comm(p)}=${Math.round(pssKb(p) / 1024)}`).join(' '),
      breakdown: option('--breakdown') ? procs.map((p) => `    ${comm(p)}: ${breakdown(p)}`).join('\n') : '',
    };
    // Timed after the memory is read, so that it does not count in it.
    const scriptMs = option('--script-step') ? Math.round(await app.execute(SCRIPT_STEP)) : null;
    return { splashMs, homeMs, scriptMs, emojiFiles, ...memory };
  } finally {
    // The keyring outlives the app: the next launch must meet the sign-in card again.
    await forgetSession(app).catch(() => {});
    await app.close();
  }
}

// Chromium --app on the same built client, signed in as the same member through the same card.
async function measureChromium() {
  const preview = spawn(path.join(root, 'node_modules/.bin/vite'), ['preview', '--port', '4175', '--strictPort'], {
    cwd: path.join(root, 'web'), detached: true, stdio: 'ignore',
  });
  try {
    await sleep(3000);
    await sleep(30_000 - (Date.now() % 30_000) + 500);
    const { chromium } = await import('playwright-core');
    const profile = mkdtempSync(path.join(os.tmpdir(), 'zo-chromium-'));
    const browser = await chromium.launchPersistentContext(profile, {
      executablePath: '/usr/bin/chromium', headless: false, viewport: null,
      args: ['--no-sandbox', '--disable-gpu', `--app=http://localhost:4175/`, '--no-first-run', '--disable-background-networking'],
    });
    try {
      await sleep(1000);
      const page = browser.pages().find((p) => p.url().startsWith('http://localhost:4175')) ?? browser.pages()[0] ?? (await browser.newPage());
      if (!page.url().startsWith('http://localhost:4175')) await page.goto('http://localhost:4175/');
      await page.getByTestId('sign-in-card').waitFor({ timeout: 20_000 });
      await page.getByLabel('Email').fill(members.mike.email);
      await page.getByLabel('Password', { exact: true }).fill(members.mike.password);
      await page.getByRole('button', { name: 'Sign in', exact: true }).click();
      await page.getByLabel('Authenticator code').fill(totpCode(members.mike.totp));
      await page.getByRole('button', { name: 'Verify and sign in' }).click();
      await page.getByTestId('home-page').waitFor({ timeout: 20_000 });
      await sleep(IDLE_MS);
      const browserPid = Number(execFileSync('pgrep', ['-o', '-f', '--', `user-data-dir=${profile}`], { encoding: 'utf8' }).trim());
      const procs = [browserPid, ...descendants(browserPid)];
      return { pss: sumPss(procs), uss: procs.reduce((n, p) => n + ussKb(p), 0), count: procs.length };
    } finally {
      await browser.close();
    }
  } finally {
    try {
      process.kill(-preview.pid, 'SIGTERM');
    } catch {}
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const server = await startServer();
try {
  const figures = new Map(apps.map((a) => [a.name, []]));
  const chrome = [];
  const chromeUss = [];
  for (let round = 0; round < rounds; round++) {
    // Interleaved, in a turning order, so that a busy spell of the shared machine falls on all.
    const order = apps.map((_, i) => apps[(i + round) % apps.length]);
    for (const a of order) {
      const f = await measureApp(a);
      figures.get(a.name).push(f);
      console.log(`round ${round + 1} ${a.name}: ${mb(f.pss)} MiB, private ${mb(f.uss)} MiB, anonymous ${mb(f.anon)} MiB (${f.procs}); splash ${f.splashMs} ms, home ${f.homeMs} ms${f.scriptMs === null ? '' : `, script step ${f.scriptMs} ms`}; font files: ${f.emojiFiles.join(' ') || 'none'}`);
      if (f.breakdown) console.log(f.breakdown);
    }
    if (!option('--no-chromium')) {
      const c = await measureChromium();
      chrome.push(c.pss);
      chromeUss.push(c.uss);
      console.log(`round ${round + 1} chromium --app: ${mb(c.pss)} MiB, private ${mb(c.uss)} MiB over ${c.count} processes`);
    }
  }
  console.log(`\nidle on home, Pss, median of ${rounds} round(s):`);
  for (const a of apps) {
    const pss = median(figures.get(a.name).map((f) => f.pss));
    const vsChrome = chrome.length ? `; / chromium ${(pss / median(chrome)).toFixed(2)} (goal <= 0.65)` : '';
    const vsFirst = a === apps[0] ? '' : `; / ${apps[0].name} ${(pss / median(figures.get(apps[0].name).map((f) => f.pss))).toFixed(3)}`;
    console.log(`  ${a.name}: ${mb(pss)} MiB${vsChrome}${vsFirst}`);
    const uss = median(figures.get(a.name).map((f) => f.uss));
    const anon = median(figures.get(a.name).map((f) => f.anon));
    const anonVsFirst = a === apps[0] ? '' : `; / ${apps[0].name} ${(anon / median(figures.get(apps[0].name).map((f) => f.anon))).toFixed(3)}`;
    console.log(`    anonymous memory (moves with no other program): ${mb(anon)} MiB${anonVsFirst}`);
    if (chromeUss.length) console.log(`    private memory: ${mb(uss)} MiB; / chromium's ${(uss / median(chromeUss)).toFixed(2)}`);
  }
  if (chrome.length) console.log(`  chromium --app: ${mb(median(chrome))} MiB, private ${mb(median(chromeUss))} MiB`);
} finally {
  await server.stop();
}
