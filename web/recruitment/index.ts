// Recruitment: records, REST calls, query keys, hooks and the screens.
export type * from './types';
export * as recruitmentApi from './api';
export { interviewKeys } from './keys';
export * from './queries';
export { recruitmentFeature } from './feature';
