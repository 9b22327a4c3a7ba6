import { availableParallelism } from 'node:os';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { checkedOrigin } from './app/api/origin_rule';
import { emojiFont } from './scripts/emoji_font';
import { sharedAliases } from './vite.shared';
// @ts-expect-error a plain script without types
import { VitestSkipReporter } from '../scripts/skip_rule.mjs';

// A build given an origin the client would refuse at start (plain HTTP to another machine,
// or a release build without one) stops here instead.
checkedOrigin('VITE_API_BASE_URL', process.env.VITE_API_BASE_URL, process.env.VITE_FLAVOUR);
if (process.env.VITE_REALTIME_URL) checkedOrigin('VITE_REALTIME_URL', process.env.VITE_REALTIME_URL, undefined);

export default defineConfig({
  plugins: [emojiFont(), react(), tailwindcss()],
  resolve: { alias: sharedAliases },
  // Workers load their libraries on first use, which needs module workers.
  worker: { format: 'es' },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    target: 'es2022',
  },
  server: { port: 1420, strictPort: true },
  test: {
    globals: true,
    // One worker a core (at least two): Vitest's default leaves a core free, which on a two-core
    // machine running the suite on its own halves it.
    maxWorkers: Math.max(2, availableParallelism() - 1),
    testTimeout: 20_000,
    // Under `make test` a skip fails the run unless it names missing hardware (scripts/skip_rule.mjs).
    reporters: ['default', new VitestSkipReporter()],
    // A document per test file is the largest cost of the suite: logic tests (*.test.ts) run in plain
    // Node, screens (*.test.tsx) in jsdom. A logic test that needs the document says so in its first
    // line (`// @vitest-environment jsdom`).
    projects: [
      {
        extends: true,
        test: {
          name: 'logic',
          environment: 'node',
          include: ['**/*.test.ts'],
          // The formula engine runs its own suite in Node (npm test -w web/packages/formula).
          exclude: ['**/node_modules/**', 'packages/formula/**'],
        },
      },
      {
        extends: true,
        test: {
          name: 'screens',
          environment: 'jsdom',
          include: ['**/*.test.tsx'],
          exclude: ['**/node_modules/**'],
          setupFiles: ['./vitest.setup.ts'],
        },
      },
    ],
  },
});
