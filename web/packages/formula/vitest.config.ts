import { defineConfig } from 'vitest/config';
// @ts-expect-error a plain script without types
import { VitestSkipReporter } from '../../../scripts/skip_rule.mjs';

// The engine is plain TypeScript: its tests run in Node, without a DOM.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['src/**/*.test.ts'],
    testTimeout: 30_000,
    // Under `make test` a skip fails the run unless it names missing hardware (scripts/skip_rule.mjs).
    reporters: ['default', new VitestSkipReporter()],
  },
});
