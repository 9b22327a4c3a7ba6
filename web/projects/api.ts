import { apiRequest, path, withQuery } from '../app/api';
import type {
  CommentAttachment,
  CreateApprovalInput,
  CreateProjectInput,
  CreateSprintInput,
  CreateTaskFromMessageInput,
  CreateTaskInput,
  CursorPage,
  Milestone,
  Project,
  ProjectActivity,
  ProjectApproval,
  ProjectAttachment,
  ProjectComment,
  Sprint,
  Task,
  TaskAttachment,
  TaskDependencies,
  UpdateProjectInput,
  UpdateTaskInput,
} from './types';

/** REST calls of projects and tasks. The organisation is the active one (sent as a header); bodies go out unchanged. */

export const getProjects = () => apiRequest<Project[]>('/projects');

export const createProject = (body: CreateProjectInput) => apiRequest<Project>('/projects', { method: 'POST', body });

export const updateProject = (projectId: string, body: UpdateProjectInput) =>
  apiRequest<Project>(path`/projects/${projectId}`, { method: 'PATCH', body });

export const deleteProject = (projectId: string) => apiRequest<void>(path`/projects/${projectId}`, { method: 'DELETE' });

export const getTasks = (projectId: string) => apiRequest<Task[]>(path`/projects/${projectId}/tasks`);

export const createTask = (body: CreateTaskInput) => apiRequest<Task>('/tasks', { method: 'POST', body });

export const createTaskFromMessage = (body: CreateTaskFromMessageInput) => apiRequest<Task>('/tasks/from-message', { method: 'POST', body });

export const updateTask = (taskId: string, body: UpdateTaskInput) => apiRequest<Task>(path`/tasks/${taskId}`, { method: 'PATCH', body });

export const deleteTask = (taskId: string) => apiRequest<void>(path`/tasks/${taskId}`, { method: 'DELETE' });

export const getMilestones = (projectId: string) => apiRequest<Milestone[]>(path`/projects/${projectId}/milestones`);

export const getSprints = (projectId: string) => apiRequest<Sprint[]>(path`/projects/${projectId}/sprints`);

export const createSprint = (projectId: string, body: CreateSprintInput) =>
  apiRequest<Sprint>(path`/projects/${projectId}/sprints`, { method: 'POST', body });

export const getTaskAttachments = (taskId: string) => apiRequest<TaskAttachment[]>(path`/tasks/${taskId}/attachments`);

export const getTaskDependencies = (taskId: string) => apiRequest<TaskDependencies>(path`/tasks/${taskId}/dependencies`);

export const addTaskAttachment = (taskId: string, fileId: string) =>
  apiRequest<TaskAttachment>(path`/tasks/${taskId}/attachments`, { method: 'POST', body: { fileId } });

export const removeTaskAttachment = (taskId: string, fileId: string) =>
  apiRequest<void>(path`/tasks/${taskId}/attachments/${fileId}`, { method: 'DELETE' });

export const getProjectComments = (projectId: string, cursor?: string) =>
  apiRequest<CursorPage<ProjectComment>>(withQuery(path`/projects/${projectId}/comments`, { cursor: cursor || undefined }));

export const createProjectComment = (projectId: string, content: string, attachments?: CommentAttachment[]) =>
  apiRequest<ProjectComment>(path`/projects/${projectId}/comments`, {
    method: 'POST',
    body: attachments && attachments.length > 0 ? { content, attachments } : { content },
  });

export const updateProjectComment = (commentId: string, content: string) =>
  apiRequest<ProjectComment>(path`/project-comments/${commentId}`, { method: 'PATCH', body: { content } });

export const deleteProjectComment = (commentId: string) => apiRequest<void>(path`/project-comments/${commentId}`, { method: 'DELETE' });

export const getProjectAttachments = (projectId: string) => apiRequest<ProjectAttachment[]>(path`/projects/${projectId}/attachments`);

export const addProjectAttachment = (projectId: string, fileId: string) =>
  apiRequest<ProjectAttachment>(path`/projects/${projectId}/attachments`, { method: 'POST', body: { fileId } });

export const removeProjectAttachment = (projectId: string, fileId: string) =>
  apiRequest<void>(path`/projects/${projectId}/attachments/${fileId}`, { method: 'DELETE' });

export const getApprovals = (query: { projectId?: string; status?: string } = {}) =>
  apiRequest<ProjectApproval[]>(withQuery('/approvals', { projectId: query.projectId || undefined, status: query.status || undefined }));

export const createApproval = (body: CreateApprovalInput) => apiRequest<ProjectApproval>('/approvals', { method: 'POST', body });

export const resolveApproval = (approvalId: string, status: 'approved' | 'rejected', message: string) =>
  apiRequest<ProjectApproval>(path`/approvals/${approvalId}`, { method: 'PATCH', body: { status, message } });

export const getProjectActivity = (projectId: string, cursor?: string) =>
  apiRequest<CursorPage<ProjectActivity>>(withQuery(path`/projects/${projectId}/activity`, { cursor: cursor || undefined }));

