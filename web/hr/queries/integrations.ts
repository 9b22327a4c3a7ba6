import type { QueryKey } from '@tanstack/react-query';
import * as api from '../api/integrations';
import { useHrMutation, useHrQuery } from '../data/hooks';

export function useHrmsIntegrationCatalog(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms-integrations', 'catalog', org] as QueryKey, fn: () => api.hrmsIntegrationCatalog(), enabled });
}

export function useHrmsListIntegrations(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms-integrations', 'list', org] as QueryKey, fn: () => api.hrmsListIntegrations(), enabled });
}

export const useHrmsConnectIntegration = () => useHrMutation((body: object) => api.hrmsConnectIntegration(body), () => [['hrms-integrations']]);

export const useHrmsBeginOAuth = () => useHrMutation((v: { provider: string; body?: object }) => api.hrmsBeginOAuth(v.provider, v.body ?? {}), () => []);

export const useHrmsTestIntegration = () => useHrMutation((v: { id: string; body?: object }) => api.hrmsTestIntegration(v.id, v.body ?? {}), () => []);

export const useHrmsDisconnectIntegration = () => useHrMutation((id: string) => api.hrmsDisconnectIntegration(id), () => [['hrms-integrations']]);

export function useHrmsSyncConfigurations(integrationId: string, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms-integrations', 'sync', org, integrationId] as QueryKey, fn: () => api.hrmsSyncConfigurations(integrationId), needs: [integrationId], enabled });
}

export const useHrmsUpsertSyncConfiguration = () => useHrMutation((v: { integrationId: string; body?: object }) => api.hrmsUpsertSyncConfiguration(v.integrationId, v.body ?? {}), () => [['hrms-integrations']]);

export function useHrmsSyncConflicts(filter: Parameters<typeof api.hrmsSyncConflicts>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms-integrations', 'conflicts', org] as QueryKey, fn: () => api.hrmsSyncConflicts(filter), enabled });
}

export const useHrmsResolveSyncConflict = () => useHrMutation((v: { id: string; body?: object }) => api.hrmsResolveSyncConflict(v.id, v.body ?? {}), () => [['hrms-integrations']]);

export function useHrmsListMappings(filter: Parameters<typeof api.hrmsListMappings>[0] = {}, enabled = true) {
  const { module } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms-integrations', 'mappings', org, module] as QueryKey, fn: () => api.hrmsListMappings(filter), enabled });
}

export const useHrmsSaveMapping = () => useHrMutation((body: object) => api.hrmsSaveMapping(body), () => [['hrms-integrations']]);

export function useHrmsListMigrationJobs(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms-integrations', 'jobs', org] as QueryKey, fn: () => api.hrmsListMigrationJobs(), enabled });
}

export const useHrmsCreateMigrationJob = () => useHrMutation((body: object) => api.hrmsCreateMigrationJob(body), () => [['hrms-integrations']]);

export const useHrmsPreviewMigration = () => useHrMutation((v: { id: string; body?: object }) => api.hrmsPreviewMigration(v.id, v.body ?? {}), () => []);

export const useHrmsConfirmMigration = () => useHrMutation((v: { id: string; body?: object }) => api.hrmsConfirmMigration(v.id, v.body ?? {}), () => [['hrms-integrations']]);

export const useHrmsCancelMigration = () => useHrMutation((id: string) => api.hrmsCancelMigration(id), () => [['hrms-integrations']]);

export const useHrmsRollbackPreview = () => useHrMutation((v: { id: string; body?: object }) => api.hrmsRollbackPreview(v.id, v.body ?? {}), () => []);

export const useHrmsRollback = () => useHrMutation((v: { id: string; body?: object }) => api.hrmsRollback(v.id, v.body ?? {}), () => [['hrms-integrations']]);

export function useHrmsMigrationItems(id: string, filter: Parameters<typeof api.hrmsMigrationItems>[1] = {}, enabled = true) {
  const { status } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms-integrations', 'items', org, id, status ?? ''] as QueryKey, fn: () => api.hrmsMigrationItems(id, filter), needs: [id], enabled });
}
