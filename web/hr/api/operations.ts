import { apiRequest, path } from '../../app/api';
import { buildQuery } from '../data/build_query';
import type * as T from '../types';
import type * as O from '../ops_types';

export const getHrCases = (filter: { status?: string; type?: string; employeeId?: string } = {}) =>
  apiRequest<O.HrCase[]>(buildQuery('/hrms/hr-cases', filter));

export const getHrCase = (id: string) =>
  apiRequest<O.HrCase>(path`/hrms/hr-cases/${id}`);

export const fileHrCase = (body: object = {}) =>
  apiRequest<O.HrCase>('/hrms/hr-cases', { method: 'POST', body });

export const updateHrCaseStatus = (id: string, body: object) =>
  apiRequest<O.HrCase>(path`/hrms/hr-cases/${id}/status`, { method: 'PATCH', body });

export const assignHrCase = (id: string, body: object) =>
  apiRequest<O.HrCase>(path`/hrms/hr-cases/${id}/assignee`, { method: 'PATCH', body });

export const commentHrCase = (id: string, body: object = {}) =>
  apiRequest<O.HrCase>(path`/hrms/hr-cases/${id}/comments`, { method: 'POST', body });

export const resolveHrCase = (id: string, body: object = {}) =>
  apiRequest<O.HrCase>(path`/hrms/hr-cases/${id}/resolve`, { method: 'POST', body });

export const closeHrCase = (id: string) =>
  apiRequest<O.HrCase>(path`/hrms/hr-cases/${id}/close`, { method: 'POST' });

export const getApprovalWorkflows = () =>
  apiRequest<O.ApprovalWorkflow[]>('/hrms/approvals/workflows');

export const createApprovalWorkflow = (body: object = {}) =>
  apiRequest<unknown>('/hrms/approvals/workflows', { method: 'POST', body });

export const updateApprovalWorkflow = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/approvals/workflows/${id}`, { method: 'PATCH', body });

export const deleteApprovalWorkflow = (id: string) =>
  apiRequest<unknown>(path`/hrms/approvals/workflows/${id}`, { method: 'DELETE' });

export const getApprovalInbox = () =>
  apiRequest<O.ApprovalInstance[]>('/hrms/approvals/inbox');

export const getApprovalInstances = (filter: { status?: string } = {}) =>
  apiRequest<O.ApprovalInstance[]>(buildQuery('/hrms/approvals/instances', filter));

export const getApprovalInstance = (id: string) =>
  apiRequest<O.ApprovalInstance>(path`/hrms/approvals/instances/${id}`);

export const decideApprovalInstance = (id: string, body: object = {}) =>
  apiRequest<O.ApprovalInstance>(path`/hrms/approvals/instances/${id}/decide`, { method: 'POST', body });

export const getAutomationRules = () =>
  apiRequest<O.AutomationRule[]>('/hrms/automation/rules');

export const createAutomationRule = (body: object = {}) =>
  apiRequest<unknown>('/hrms/automation/rules', { method: 'POST', body });

export const updateAutomationRule = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/automation/rules/${id}`, { method: 'PATCH', body });

export const deleteAutomationRule = (id: string) =>
  apiRequest<unknown>(path`/hrms/automation/rules/${id}`, { method: 'DELETE' });

export const getAutomationRuns = (filter: { ruleId?: string } = {}) =>
  apiRequest<O.AutomationRun[]>(buildQuery('/hrms/automation/runs', filter));

export const getHrBrief = () =>
  apiRequest<T.HrRecord[]>('/hrms/ai/brief');

export const askHrAi = (body: object = {}) =>
  apiRequest<unknown>('/hrms/ai/ask', { method: 'POST', body });

export const getAssets = (organisationId: string, filter: { status?: string; category?: string; search?: string; assigneeUserId?: string } = {}) =>
  apiRequest<T.Asset[]>(buildQuery(path`/organisations/${organisationId}/assets`, filter));

export const getAsset = (organisationId: string, id: string) =>
  apiRequest<T.Asset>(path`/organisations/${organisationId}/assets/${id}`);

export const createAsset = (organisationId: string, body: object = {}) =>
  apiRequest<unknown>(path`/organisations/${organisationId}/assets`, { method: 'POST', body });

export const updateAsset = (organisationId: string, id: string, body: object) =>
  apiRequest<unknown>(path`/organisations/${organisationId}/assets/${id}`, { method: 'PATCH', body });

export const deleteAsset = (organisationId: string, id: string) =>
  apiRequest<unknown>(path`/organisations/${organisationId}/assets/${id}`, { method: 'DELETE' });

export const assignAsset = (organisationId: string, id: string, body: object = {}) =>
  apiRequest<unknown>(path`/organisations/${organisationId}/assets/${id}/assign`, { method: 'POST', body });

export const transferAsset = (organisationId: string, id: string, body: object = {}) =>
  apiRequest<unknown>(path`/organisations/${organisationId}/assets/${id}/transfer`, { method: 'POST', body });

export const returnAsset = (organisationId: string, id: string, body: object = {}) =>
  apiRequest<unknown>(path`/organisations/${organisationId}/assets/${id}/return`, { method: 'POST', body });

export const scheduleAssetMaintenance = (organisationId: string, id: string, body: object = {}) =>
  apiRequest<unknown>(path`/organisations/${organisationId}/assets/${id}/maintenance`, { method: 'POST', body });

export const completeAssetMaintenance = (organisationId: string, maintenanceId: string) =>
  apiRequest<unknown>(path`/organisations/${organisationId}/assets/maintenance/${maintenanceId}/complete`, { method: 'POST' });

export const getTickets = (organisationId: string) =>
  apiRequest<T.Ticket[]>(path`/organisations/${organisationId}/tickets`);

export const createTicket = (organisationId: string, body: object = {}) =>
  apiRequest<unknown>(path`/organisations/${organisationId}/tickets`, { method: 'POST', body });

export const updateTicketStatus = (organisationId: string, id: string, body: object) =>
  apiRequest<unknown>(path`/organisations/${organisationId}/tickets/${id}`, { method: 'PATCH', body });
