import { apiRequest, path } from '../../app/api';
import { buildQuery } from '../data/build_query';
import type * as T from '../types';

export const createEmployee = (body: object = {}) =>
  apiRequest<T.Employee>('/hrms/employees', { method: 'POST', body });

export const updateEmployee = (id: string, body: object) =>
  apiRequest<T.Employee>(path`/hrms/employees/${id}`, { method: 'PATCH', body });

/** {email, roleId} as given; an empty object when neither is. */
export const inviteEmployee = (id: string, body: { email?: string; roleId?: string } = {}) =>
  apiRequest<{ invited: boolean; email: string }>(path`/hrms/employees/${id}/invite`, { method: 'POST', body });

export const importEmployees = (body: { rows: T.ImportRow[]; invite: boolean; suppressLifecycleAutomation: boolean }) =>
  apiRequest<T.ImportResult>('/hrms/employees/import', { method: 'POST', body });

export const createDepartment = (body: object = {}) =>
  apiRequest<T.Department>('/hrms/departments', { method: 'POST', body });

export const updateDepartment = (id: string, body: object) =>
  apiRequest<T.Department>(path`/hrms/departments/${id}`, { method: 'PATCH', body });

export const deleteDepartment = (id: string) =>
  apiRequest<unknown>(path`/hrms/departments/${id}`, { method: 'DELETE' });

export const createDesignation = (body: object = {}) =>
  apiRequest<T.Designation>('/hrms/designations', { method: 'POST', body });

export const updateDesignation = (id: string, body: object) =>
  apiRequest<T.Designation>(path`/hrms/designations/${id}`, { method: 'PATCH', body });

export const deleteDesignation = (id: string) =>
  apiRequest<unknown>(path`/hrms/designations/${id}`, { method: 'DELETE' });

export const getAnalyticsDomain = (domain: string, filter: { departmentId?: string; employmentType?: string; from?: string; to?: string } = {}) =>
  apiRequest<T.HrRecord>(buildQuery(path`/hrms/analytics/domain/${domain}`, filter));
