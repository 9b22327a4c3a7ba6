// HR: the HR workspace, its records, calls and hooks (screens extend these).
export type * from './types';
export * as hrApi from './api';
export { hrmsKeys, hrmsKey, hrmsEntity, hrmsIntegrationKeys, assetKeys, ticketKeys, timeEntryKeys } from './keys';
export { buildQuery } from './data/build_query';
export { HR_SETS, useHrMutation, useHrmsMutation, useEmployeeProfileMutation, useHrSetMutation } from './data/hooks';
export * from './queries';
export { hrFeature } from './feature';
