import { defineConfig } from 'vitest/config';

// The engine is plain TypeScript: its tests run in Node, without a DOM.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['src/**/*.test.ts'],
    testTimeout: 30_000,
  },
});
