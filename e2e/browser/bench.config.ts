import config from './playwright.config';

// Browser benchmarks: the same set-up as the end-to-end tests, run by name (they print figures and assert none).
export default { ...config, testMatch: '**/*.bench.ts', testIgnore: [], workers: 1, timeout: 180_000 };
