import { availableParallelism } from 'node:os';
import { defineConfig } from 'vitest/config';
// @ts-expect-error a plain script without types
import { VitestSkipReporter } from '../scripts/skip_rule.mjs';

export default defineConfig({
  test: {
    // One worker a core (at least two): Vitest's default leaves a core free, which on a two-core
    // machine running the suite on its own halves it.
    maxWorkers: Math.max(2, availableParallelism() - 1),
    include: ['test/**/*.test.ts'],
    environment: 'node',
    testTimeout: 20_000,
    hookTimeout: 20_000,
    // Under `make test` a skip fails the run unless it names missing hardware (scripts/skip_rule.mjs).
    reporters: ['default', new VitestSkipReporter()],
  },
});
