import { defineConfig } from 'vitest/config';
// @ts-expect-error a plain script without types
import { VitestSkipReporter } from '../scripts/skip_rule.mjs';

export default defineConfig({
  test: {
    include: ['test/**/*.test.ts'],
    environment: 'node',
    testTimeout: 20_000,
    hookTimeout: 20_000,
    // Under `make test` a skip fails the run unless it names missing hardware (scripts/skip_rule.mjs).
    reporters: ['default', new VitestSkipReporter()],
  },
});
