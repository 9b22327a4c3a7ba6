import { apiGetBlob, apiRequest, path } from '../../app/api';
import { buildQuery } from '../data/build_query';
import type * as T from '../types';

export const hrmsIntegrationCatalog = () =>
  apiRequest<T.HrRecord[]>('/hrms/integrations/catalog');

export const hrmsListIntegrations = () =>
  apiRequest<T.HrRecord[]>('/hrms/integrations');

export const hrmsConnectIntegration = (body: object = {}) =>
  apiRequest<unknown>('/hrms/integrations', { method: 'POST', body });

export const hrmsBeginOAuth = (provider: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/integrations/${provider}/oauth-begin`, { method: 'POST', body });

export const hrmsTestIntegration = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/integrations/${id}/test`, { method: 'POST', body });

export const hrmsDisconnectIntegration = (id: string) =>
  apiRequest<unknown>(path`/hrms/integrations/${id}`, { method: 'DELETE' });

export const hrmsExportEmployeesCsv = (filter: { format?: string } = {}) =>
  apiGetBlob(buildQuery('/hrms/integrations/migrations/export/employees', filter), 'Export');

export const hrmsSyncConfigurations = (integrationId: string) =>
  apiRequest<T.HrRecord>(path`/hrms/integrations/sync/configurations/${integrationId}`);

export const hrmsUpsertSyncConfiguration = (integrationId: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/integrations/sync/configurations/${integrationId}`, { method: 'POST', body });

export const hrmsSyncConflicts = (filter: { status?: string; integrationId?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/integrations/sync/conflicts', filter));

export const hrmsResolveSyncConflict = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/integrations/sync/conflicts/${id}/resolve`, { method: 'POST', body });

export const hrmsListMappings = (filter: { module?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/integrations/mappings', filter));

export const hrmsSaveMapping = (body: object = {}) =>
  apiRequest<unknown>('/hrms/integrations/mappings', { method: 'POST', body });

export const hrmsListMigrationJobs = () =>
  apiRequest<T.HrRecord[]>('/hrms/integrations/migrations');

export const hrmsCreateMigrationJob = (body: object = {}) =>
  apiRequest<unknown>('/hrms/integrations/migrations', { method: 'POST', body });

export const hrmsPreviewMigration = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/integrations/migrations/${id}/preview`, { method: 'POST', body });

export const hrmsConfirmMigration = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/integrations/migrations/${id}/confirm`, { method: 'POST', body });

export const hrmsCancelMigration = (id: string) =>
  apiRequest<unknown>(path`/hrms/integrations/migrations/${id}/cancel`, { method: 'POST' });

export const hrmsRollbackPreview = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/integrations/migrations/${id}/rollback-preview`, { method: 'POST', body });

export const hrmsRollback = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/integrations/migrations/${id}/rollback`, { method: 'POST', body });

export const hrmsMigrationItems = (id: string, filter: { status?: string; skip?: string } = {}) =>
  apiRequest<T.HrRecord>(buildQuery(path`/hrms/integrations/migrations/${id}/items`, filter));

export const hrmsDownloadMigrationReport = (id: string) =>
  apiGetBlob(path`/hrms/integrations/migrations/${id}/report`, 'Export');
