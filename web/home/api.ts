import { apiRequest, path } from '../app/api';
import type { PersonalTodo } from './types';

export const getTodos = () => apiRequest<PersonalTodo[]>('/todos');
export const createTodo = (title: string) => apiRequest<PersonalTodo>('/todos', { method: 'POST', body: { title } });
export const updateTodo = (id: string, completed: boolean) =>
  apiRequest<PersonalTodo>(path`/todos/${id}`, { method: 'PATCH', body: { completed } });
export const deleteTodo = (id: string) => apiRequest<void>(path`/todos/${id}`, { method: 'DELETE' });
