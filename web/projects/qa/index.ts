// The QA bug model: records, calls, hooks and the access rules the QA screens share.
export type * from './types';
export { QA_SEVERITIES, QA_PRIORITIES, QA_BUG_TYPES, QA_STATUS_ORDER, QA_OPEN_STATUSES, QA_STATUS_LABELS, QA_STATUS_TONES } from './types';
export * as qaApi from './api';
export { qaKeys } from './keys';
export * from './queries';
export * from './rules';
