// The pure parts of the list-page kit the HR time logic uses, without its React components (for the benchmark's bundle).
export * from '../packages/kit/src/dates';
export * from '../packages/kit/src/change';
export * from '../packages/kit/src/csv';
export * from '../packages/kit/src/labels';
