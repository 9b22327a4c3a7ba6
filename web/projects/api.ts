import { apiRequest, path } from '../app/api';
import type { CreateProjectInput, CreateTaskFromMessageInput, CreateTaskInput, Project, Task, UpdateProjectInput } from './types';

/** REST calls of projects and tasks. The organisation is the active one (sent as a header). */

export const getProjects = () => apiRequest<Project[]>('/projects');

export const getTasks = (projectId: string) => apiRequest<Task[]>(path`/projects/${projectId}/tasks`);

export const createProject = (input: CreateProjectInput) => apiRequest<Project>('/projects', { method: 'POST', body: input });

/** Sends the body unchanged. */
export const createTask = (body: CreateTaskInput) => apiRequest<Task>('/tasks', { method: 'POST', body });

export const createTaskFromMessage = (body: CreateTaskFromMessageInput) => apiRequest<Task>('/tasks/from-message', { method: 'POST', body });

export const updateProject = (projectId: string, body: UpdateProjectInput) =>
  apiRequest<Project>(path`/projects/${projectId}`, { method: 'PATCH', body });

export const deleteProject = (projectId: string) => apiRequest<void>(path`/projects/${projectId}`, { method: 'DELETE' });
