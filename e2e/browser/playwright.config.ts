import { defineConfig } from '@playwright/test';

// Browser end-to-end tests: the built web client (vite preview on :4173) against the
// development server on :3000 with its test control API. e2e/run-browser.sh starts both.
export default defineConfig({
  testDir: '.',
  testMatch: '**/*.spec.ts',
  workers: 1,
  timeout: 60_000,
  // A loaded machine (CI may have two cores) draws slowly: waits are generous, and a test that
  // fails once is run again, and the report names it flaky.
  expect: { timeout: 10_000 },
  retries: 1,
  reporter: [['list']],
  outputDir: '../../test-results/browser',
  use: {
    baseURL: process.env.ZO_WEB_URL ?? 'http://localhost:4173',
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
