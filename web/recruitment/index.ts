// Recruitment data: records, REST calls, query keys and hooks (the recruitment screens come later and extend these).
export type * from './types';
export * as recruitmentApi from './api';
export { interviewKeys } from './keys';
export * from './queries';
export { recruitmentFeature } from './feature';
