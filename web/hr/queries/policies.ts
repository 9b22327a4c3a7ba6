import type { QueryKey } from '@tanstack/react-query';
import * as api from '../api/policies';
import { orAll } from '../keys';
import { useHrMutation, useHrQuery } from '../data/hooks';

export function usePolicies(filter: Parameters<typeof api.getPolicies>[0] = {}, enabled = true) {
  const { category, status } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'policies', org, orAll(status), orAll(category)] as QueryKey, fn: () => api.getPolicies(filter), enabled });
}

export function usePolicy(id: string, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'policies', org, 'detail', id] as QueryKey, fn: () => api.getPolicy(id), needs: [id], enabled });
}

export const useCreatePolicy = () => useHrMutation((body: object) => api.createPolicy(body), () => [['hrms', 'policies']]);

export const useAddPolicyVersion = () => useHrMutation((v: { id: string; body?: object }) => api.addPolicyVersion(v.id, v.body ?? {}), () => [['hrms', 'policies']]);

export const useUpdatePolicyStatus = () => useHrMutation((v: { id: string; body?: object }) => api.updatePolicyStatus(v.id, v.body ?? {}), () => [['hrms', 'policies'], ['hrms', 'policy-assignments']]);

export const useAssignPolicy = () => useHrMutation((v: { id: string; body?: object }) => api.assignPolicy(v.id, v.body ?? {}), () => [['hrms', 'policy-assignments']]);

export function usePolicyAssignments(filter: Parameters<typeof api.getPolicyAssignments>[0] = {}, enabled = true) {
  const { policyId, status } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'policy-assignments', org, orAll(policyId), orAll(status)] as QueryKey, fn: () => api.getPolicyAssignments(filter), enabled });
}

export const useRemindPolicyAssignment = () => useHrMutation((id: string) => api.remindPolicyAssignment(id), () => [['hrms', 'policy-assignments']]);

export function usePolicySignedDocument(id: string, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'policy-signed-document', org, id] as QueryKey, fn: () => api.getPolicySignedDocument(id), needs: [id], enabled });
}

export const useDeletePolicy = () => useHrMutation((id: string) => api.deletePolicy(id), () => [['hrms', 'policies'], ['hrms', 'policy-assignments']]);
