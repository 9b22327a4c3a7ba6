import type { QueryKey } from '@tanstack/react-query';
import * as api from '../api/core';
import { useHrMutation, useHrQuery } from '../data/hooks';

export const useCreateEmployee = () =>
  useHrMutation((body: object) => api.createEmployee(body), (org) => [['hrms', 'employees', org], ['hrms', 'employees', 'me', org], ['users'], ['hrms', 'overview']]);

export const useUpdateEmployee = () =>
  useHrMutation(
    (v: { id: string; body: object }) => api.updateEmployee(v.id, v.body),
    (org, v) => [
      ['hrms', 'employees', org], ['hrms', 'employees', 'me', org], ['hrms', 'employees', org, v.id], ['hrms', 'employee-profile', org, v.id],
      ['hrms', 'employee-history', org, v.id], ['users'], ['hrms', 'overview'],
    ],
  );

/** Sends {email, roleId} with what is given, an empty object when nothing is. */
export const useInviteEmployee = () =>
  useHrMutation(
    (v: { id: string; email?: string; roleId?: string }) =>
      api.inviteEmployee(v.id, { ...(v.email ? { email: v.email } : {}), ...(v.roleId ? { roleId: v.roleId } : {}) }),
    (org, v) => [['hrms', 'employees', org], ['hrms', 'employees', org, v.id], ['members', org], ['invitations', org]],
  );

export const useImportEmployees = () =>
  useHrMutation(api.importEmployees, (org) => [['hrms', 'employees', org], ['hrms', 'overview'], ['members', org], ['invitations', org]]);

export const useCreateDepartment = () => useHrMutation((body: object) => api.createDepartment(body), () => [['hrms', 'departments']]);

export const useUpdateDepartment = () => useHrMutation((v: { id: string; body?: object }) => api.updateDepartment(v.id, v.body ?? {}), () => [['hrms', 'departments']]);

export const useDeleteDepartment = () => useHrMutation((id: string) => api.deleteDepartment(id), () => [['hrms', 'departments']]);

export const useCreateDesignation = () => useHrMutation((body: object) => api.createDesignation(body), () => [['hrms', 'designations']]);

export const useUpdateDesignation = () => useHrMutation((v: { id: string; body?: object }) => api.updateDesignation(v.id, v.body ?? {}), () => [['hrms', 'designations']]);

export const useDeleteDesignation = () => useHrMutation((id: string) => api.deleteDesignation(id), () => [['hrms', 'designations']]);

export function useAnalyticsDomain(domain: string, filter: Parameters<typeof api.getAnalyticsDomain>[1] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'analytics', 'domain', org, domain, filter ?? null] as QueryKey, fn: () => api.getAnalyticsDomain(domain, filter), needs: [domain], enabled, staleTime: 60000 });
}
