// Projects and tasks: what messaging, dashboards, search and the admin console need of them.
export type * from './types';
export { TASK_STATUSES, TASK_PRIORITIES } from './types';
export { getProjects, getTasks, createProject, createTask, createTaskFromMessage, updateProject, deleteProject } from './api';
export { projectKeys } from './keys';
export { useProjects, useProjectTasks, useCreateProject, useCreateTask, useCreateTaskFromMessage, useUpdateProject, useDeleteProject } from './queries';
export { isProjectMember, listedProjects, projectStatusLabel } from './lib/project_rules';
export { projectsFeature } from './feature';
