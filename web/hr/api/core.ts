import { apiRequest, path } from '../../app/api';
import { buildQuery } from '../data/build_query';
import type * as T from '../types';

export const createEmployee = (body: object = {}) =>
  apiRequest<unknown>('/hrms/employees', { method: 'POST', body });

export const updateEmployee = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/employees/${id}`, { method: 'PATCH', body });

export const inviteEmployee = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/employees/${id}/invite`, { method: 'POST', body });

export const createDepartment = (body: object = {}) =>
  apiRequest<unknown>('/hrms/departments', { method: 'POST', body });

export const updateDepartment = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/departments/${id}`, { method: 'PATCH', body });

export const deleteDepartment = (id: string) =>
  apiRequest<unknown>(path`/hrms/departments/${id}`, { method: 'DELETE' });

export const createDesignation = (body: object = {}) =>
  apiRequest<unknown>('/hrms/designations', { method: 'POST', body });

export const updateDesignation = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/designations/${id}`, { method: 'PATCH', body });

export const deleteDesignation = (id: string) =>
  apiRequest<unknown>(path`/hrms/designations/${id}`, { method: 'DELETE' });

export const getAnalyticsDomain = (domain: string, filter: { departmentId?: string; employmentType?: string; from?: string; to?: string } = {}) =>
  apiRequest<T.HrRecord>(buildQuery(path`/hrms/analytics/domain/${domain}`, filter));
