// HR data: records, REST calls, query keys and hooks (the HR screens come later and extend these).
export type * from './types';
export * as hrApi from './api';
export { hrmsKeys, assetKeys, ticketKeys, timeEntryKeys } from './keys';
export * from './queries';
export { hrFeature } from './feature';
