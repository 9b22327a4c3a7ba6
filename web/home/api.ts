import { apiRequest, path, withQuery } from '../app/api';
import type { Meeting, PersonalTodo } from './types';

export const getTodos = () => apiRequest<PersonalTodo[]>('/todos');
export const createTodo = (title: string) => apiRequest<PersonalTodo>('/todos', { method: 'POST', body: { title } });
export const updateTodo = (id: string, completed: boolean) =>
  apiRequest<PersonalTodo>(path`/todos/${id}`, { method: 'PATCH', body: { completed } });
export const deleteTodo = (id: string) => apiRequest<void>(path`/todos/${id}`, { method: 'DELETE' });

/** The organisation's meetings (the calls subsystem extends this). */
export const getMeetings = () => apiRequest<Meeting[]>('/meetings');
export const deleteEndedMeetings = (workspaceId?: string) =>
  apiRequest<void>(withQuery('/meetings/ended', { workspaceId }), { method: 'DELETE' });

/** AI actions waiting for the member's confirmation. */
