import type { QueryKey } from '@tanstack/react-query';
import * as api from '../api/operations';
import { orAll } from '../keys';
import { useHrMutation, useHrOrg, useHrQuery, useHrSetMutation } from '../data/hooks';

export function useHrCases(filter: Parameters<typeof api.getHrCases>[0] = {}, enabled = true) {
  const { employeeId, type, status } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'hr-cases', org, orAll(status), orAll(type), orAll(employeeId)] as QueryKey, fn: () => api.getHrCases(filter), enabled });
}

export function useHrCase(id: string, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'hr-cases', org, id] as QueryKey, fn: () => api.getHrCase(id), needs: [id], enabled });
}

export const useFileHrCase = () => useHrMutation((body: object) => api.fileHrCase(body), () => [['hrms', 'hr-cases']]);

export const useUpdateHrCaseStatus = () => useHrMutation((v: { id: string; body?: object }) => api.updateHrCaseStatus(v.id, v.body ?? {}), () => [['hrms', 'hr-cases']]);

export const useAssignHrCase = () => useHrMutation((v: { id: string; body?: object }) => api.assignHrCase(v.id, v.body ?? {}), () => [['hrms', 'hr-cases']]);

export const useCommentHrCase = () => useHrMutation((v: { id: string; body?: object }) => api.commentHrCase(v.id, v.body ?? {}), () => [['hrms', 'hr-cases']]);

export const useResolveHrCase = () => useHrMutation((v: { id: string; body?: object }) => api.resolveHrCase(v.id, v.body ?? {}), () => [['hrms', 'hr-cases']]);

export const useCloseHrCase = () => useHrMutation((id: string) => api.closeHrCase(id), () => [['hrms', 'hr-cases']]);

export function useApprovalWorkflows(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'approval-workflows', org] as QueryKey, fn: () => api.getApprovalWorkflows(), enabled, staleTime: 60000 });
}

export const useCreateApprovalWorkflow = () => useHrSetMutation('approvals', (body: object) => api.createApprovalWorkflow(body));

export const useUpdateApprovalWorkflow = () => useHrSetMutation('approvals', (v: { id: string; body?: object }) => api.updateApprovalWorkflow(v.id, v.body ?? {}));

export const useDeleteApprovalWorkflow = () => useHrSetMutation('approvals', (id: string) => api.deleteApprovalWorkflow(id));

export function useApprovalInbox(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'approvals', 'inbox', org] as QueryKey, fn: () => api.getApprovalInbox(), enabled, staleTime: 20000 });
}

export function useApprovalInstances(filter: Parameters<typeof api.getApprovalInstances>[0] = {}, enabled = true) {
  const { status } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'approvals', 'instances', org, orAll(status)] as QueryKey, fn: () => api.getApprovalInstances(filter), enabled, staleTime: 20000 });
}

export function useApprovalInstance(id: string, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'approvals', 'instance', org, id] as QueryKey, fn: () => api.getApprovalInstance(id), needs: [id], enabled });
}

export const useDecideApprovalInstance = () => useHrSetMutation('approvals', (v: { id: string; body?: object }) => api.decideApprovalInstance(v.id, v.body ?? {}));

export function useAutomationRules(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'automation-rules', org] as QueryKey, fn: () => api.getAutomationRules(), enabled, staleTime: 60000 });
}

export const useCreateAutomationRule = () => useHrSetMutation('automation', (body: object) => api.createAutomationRule(body));

export const useUpdateAutomationRule = () => useHrSetMutation('automation', (v: { id: string; body?: object }) => api.updateAutomationRule(v.id, v.body ?? {}));

export const useDeleteAutomationRule = () => useHrSetMutation('automation', (id: string) => api.deleteAutomationRule(id));

export function useAutomationRuns(filter: Parameters<typeof api.getAutomationRuns>[0] = {}, enabled = true) {
  const { ruleId } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'automation-runs', org, orAll(ruleId)] as QueryKey, fn: () => api.getAutomationRuns(filter), enabled, staleTime: 30000 });
}

export function useHrBrief(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'ai', 'brief', org] as QueryKey, fn: () => api.getHrBrief(), enabled, staleTime: 300000 });
}

export const useAskHrAi = () => useHrMutation((body: object) => api.askHrAi(body), () => []);

export function useAssets(filter: Parameters<typeof api.getAssets>[1] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['assets', org, filter ?? {}] as QueryKey, fn: (org) => api.getAssets(org, filter), enabled, staleTime: 60000 });
}

export function useAsset(id: string, enabled = true) {
  return useHrQuery({ key: (org) => ['assets', org, id] as QueryKey, fn: (org) => api.getAsset(org, id), needs: [id], enabled, staleTime: 60000 });
}

export function useCreateAsset() {
  const { org } = useHrOrg();
  return useHrMutation((body: object) => api.createAsset(org, body), (org) => [['assets', org]]);
}

export function useUpdateAsset() {
  const { org } = useHrOrg();
  return useHrMutation((v: { id: string; body?: object }) => api.updateAsset(org, v.id, v.body ?? {}), (org) => [['assets', org]]);
}

export function useDeleteAsset() {
  const { org } = useHrOrg();
  return useHrMutation((id: string) => api.deleteAsset(org, id), (org) => [['assets', org]]);
}

export function useAssignAsset() {
  const { org } = useHrOrg();
  return useHrMutation((v: { id: string; body?: object }) => api.assignAsset(org, v.id, v.body ?? {}), (org) => [['assets', org]]);
}

export function useTransferAsset() {
  const { org } = useHrOrg();
  return useHrMutation((v: { id: string; body?: object }) => api.transferAsset(org, v.id, v.body ?? {}), (org) => [['assets', org]]);
}

export function useReturnAsset() {
  const { org } = useHrOrg();
  return useHrMutation((v: { id: string; body?: object }) => api.returnAsset(org, v.id, v.body ?? {}), (org) => [['assets', org]]);
}

export function useScheduleAssetMaintenance() {
  const { org } = useHrOrg();
  return useHrMutation((v: { id: string; body?: object }) => api.scheduleAssetMaintenance(org, v.id, v.body ?? {}), (org) => [['assets', org]]);
}

export function useCompleteAssetMaintenance() {
  const { org } = useHrOrg();
  return useHrMutation((v: { maintenanceId: string }) => api.completeAssetMaintenance(org, v.maintenanceId), (org) => [['assets', org]]);
}

export function useTickets(enabled = true) {
  return useHrQuery({ key: (org) => ['tickets', org] as QueryKey, fn: (org) => api.getTickets(org), enabled, staleTime: 30000 });
}

export function useCreateTicket() {
  const { org } = useHrOrg();
  return useHrMutation((body: object) => api.createTicket(org, body), (org) => [['tickets', org]]);
}

export function useUpdateTicketStatus() {
  const { org } = useHrOrg();
  return useHrMutation((v: { id: string; body?: object }) => api.updateTicketStatus(org, v.id, v.body ?? {}), (org) => [['tickets', org]]);
}
