import os from 'node:os';
import { defineConfig } from '@playwright/test';
import { API_URL } from './server';

// Browser end-to-end tests: the built web client (vite preview on :4173, the test pages on :4174)
// against development servers with their test control API. e2e/run-browser.sh starts the client's
// servers; the global set-up (dev_servers.ts) starts one development server per worker on a free
// port, and each worker's browser contexts carry the cookie that points the development client at
// its worker's server (web/app/api/runtime_origins.ts).
//
// Workers: one per core, as far as memory allows (a worker's Chromium with two or three members
// signed in and its server take up to about 1.5 GiB); ZO_BROWSER_WORKERS sets the number.
const GiB = 1024 ** 3;
const workers =
  Number(process.env.ZO_BROWSER_WORKERS) ||
  Math.max(1, Math.min(os.availableParallelism(), Math.floor(os.totalmem() / (1.5 * GiB)), 8));

// Screenshots and benchmarks are made on request (ZO_SCREENSHOTS=1, ZO_BENCH=1); otherwise they are
// not part of the run at all, rather than skipped in it.
const onRequest = [
  ...(process.env.ZO_SCREENSHOTS ? [] : ['**/*_screenshots.spec.ts']),
  ...(process.env.ZO_BENCH ? [] : ['**/*_bench.spec.ts']),
];

export default defineConfig({
  testDir: '.',
  testMatch: '**/*.spec.ts',
  testIgnore: onRequest,
  grepInvert: process.env.ZO_SCREENSHOTS ? undefined : /@screenshots/,
  workers: process.env.ZO_API_URL ? 1 : workers,
  globalSetup: './dev_servers.ts',
  // A loaded machine draws slowly: the suite runs beside the shell's compilation and the unit suites,
  // and CI may have two cores. Waits are generous (a broken behaviour still fails, only later), and a
  // test that fails once is run again, and the report names it flaky.
  timeout: 120_000,
  expect: { timeout: 20_000 },
  retries: 1,
  reporter: [['list'], ['./skip_reporter.ts']],
  outputDir: '../../test-results/browser',
  use: {
    baseURL: process.env.ZO_WEB_URL ?? 'http://localhost:4173',
    // The development client takes its server from this cookie; a cookie of localhost holds for
    // every port, so the client on :4173 and the test pages on :4174 both reach this worker's server.
    storageState: {
      cookies: [
        { name: 'zentrova-one-api-origin', value: API_URL, domain: 'localhost', path: '/', expires: -1, httpOnly: false, secure: false, sameSite: 'Lax' },
      ],
      origins: [],
    },
    browserName: 'chromium',
    headless: true,
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
    screenshot: 'only-on-failure',
    trace: 'off',
  },
});
