// Projects and tasks: their records, calls and hooks, and the QA bug model.
export type * from './types';
export { TASK_STATUSES, TASK_PRIORITIES, PROJECT_STATUSES, TASK_STATUS_LABELS, TASK_PRIORITY_LABELS } from './types';
export * from './api';
export { projectKeys } from './keys';
export * from './queries';
export { isProjectMember, listedProjects, projectStatusLabel } from './lib/project_rules';
export { taskLink } from './lib/task_link';
export * from './qa';
export { projectsFeature } from './feature';
