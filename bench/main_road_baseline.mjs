// Whole-app baselines on the main road, printed as figures (not a test):
//   - exec to the splash on screen, and the sign-in click to home;
//   - proportional set size (Pss of /proc/<pid>/smaps_rollup) idle on home after sign-in,
//     summed over the app and its WebKit processes, beside the same built client in
//     `chromium --app=...` (all its processes) against the same server.
// Run under the harness and the shared lock:
//   flock /tmp/zo-e2e.lock bash -c "source scripts/harness.sh; harness_start; node bench/main_road_baseline.mjs"
// Needs dist/ and build/zentrova-one (bash scripts/build.sh) and a free port 3000.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { freshEnv, sleep } from '../e2e/shell/launch_env.mjs';
import { landing, members, root, startServer, totpCode } from '../e2e/shell/road_steps.mjs';
import { launchApp } from '../e2e/shell/webdriver.mjs';
import { press, typeInto } from '../e2e/shell/launch_env.mjs';

const IDLE_MS = 10_000;

function descendants(pid) {
  let out = [];
  try {
    for (const c of execFileSync('pgrep', ['-P', String(pid)], { encoding: 'utf8' }).split('\n').filter(Boolean).map(Number))
      out = out.concat([c], descendants(c));
  } catch {}
  return out;
}

const pssKb = (pid) => {
  try {
    return Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0);
  } catch {
    return 0;
  }
};
const comm = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '?';
  }
};
const sumPss = (pids) => pids.reduce((total, pid) => total + pssKb(pid), 0);

const server = await startServer();
try {
  // The app: exec (session request) to the splash, sign-in click to home, then idle memory.
  const app = await launchApp({ env: freshEnv() });
  let splashMs, homeMs, appPss, appProcs;
  try {
    await app.waitFor(`return !!document.querySelector('[data-testid="splash"]')`, 'the splash');
    splashMs = Date.now() - app.started;
    await landing(app);
    await typeInto(app, 'Email', members.mike.email);
    await typeInto(app, 'Password', members.mike.password);
    await press(app, 'Sign in');
    await typeInto(app, 'Authenticator code', totpCode(members.mike.totp));
    const clicked = Date.now();
    await press(app, 'Verify and sign in');
    await app.waitFor(`return !!document.querySelector('[data-testid="home-page"]')`, 'home');
    homeMs = Date.now() - clicked;
    await sleep(IDLE_MS);
    const procs = descendants(app.driver.pid).filter((p) => !['WebKitWebDriver', 'sh'].includes(comm(p)));
    appProcs = procs.map((p) => `${comm(p)}=${Math.round(pssKb(p) / 1024)}`).join(' ');
    appPss = sumPss(procs);
  } finally {
    await app.close();
  }

  // Chromium --app on the same built client, signed in as the same member through the same card.
  const preview = spawn(path.join(root, 'node_modules/.bin/vite'), ['preview', '--port', '4175', '--strictPort'], {
    cwd: path.join(root, 'web'), detached: true, stdio: 'ignore',
  });
  let chromePss, chromeProcs;
  try {
    await sleep(3000);
    await sleep(30_000 - (Date.now() % 30_000) + 500); // Mike's code of the app's step is spent: wait for the next step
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
      chromeProcs = procs.length;
      chromePss = sumPss(procs);
    } finally {
      await browser.close();
    }
  } finally {
    try {
      process.kill(-preview.pid, 'SIGTERM');
    } catch {}
  }

  const mb = (kb) => (kb / 1024).toFixed(1);
  console.log(`exec to splash on screen: ${splashMs} ms`);
  console.log(`sign-in click to home: ${homeMs} ms`);
  console.log(`app idle on home, Pss: ${mb(appPss)} MiB (${appProcs})`);
  console.log(`chromium --app idle on home, Pss: ${mb(chromePss)} MiB over ${chromeProcs} processes`);
  console.log(`app / chromium: ${(appPss / chromePss).toFixed(2)} (goal <= 0.70)`);
} finally {
  await server.stop();
}
