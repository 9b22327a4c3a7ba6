import { apiRequest, path } from '../../app/api';
import { buildQuery } from '../data/build_query';
import type * as T from '../types';

export const getPolicies = (filter: { status?: string; category?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/policies', filter));

export const getPolicy = (id: string) =>
  apiRequest<T.HrRecord>(path`/hrms/policies/${id}`);

export const createPolicy = (body: object = {}) =>
  apiRequest<unknown>('/hrms/policies', { method: 'POST', body });

export const addPolicyVersion = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/policies/${id}/versions`, { method: 'POST', body });

export const updatePolicyStatus = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/policies/${id}/status`, { method: 'PATCH', body });

export const assignPolicy = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/policies/${id}/assignments`, { method: 'POST', body });

export const getPolicyAssignments = (filter: { policyId?: string; status?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/policies/assignments', filter));

export const remindPolicyAssignment = (id: string) =>
  apiRequest<unknown>(path`/hrms/policies/assignments/${id}/remind`, { method: 'POST' });

export const getPolicySignedDocument = (id: string) =>
  apiRequest<T.HrRecord>(path`/hrms/policies/assignments/${id}/signed-document`);

export const deletePolicy = (id: string) =>
  apiRequest<unknown>(path`/hrms/policies/${id}`, { method: 'DELETE' });

export const viewPolicyAssignment = (id: string) =>
  apiRequest<T.HrRecord>(path`/hrms/policies/assignments/${id}/view`, { method: 'POST' });

export const getPolicyDocument = (id: string) =>
  apiRequest<{ document: string }>(path`/hrms/policies/assignments/${id}/document`);

export const acknowledgePolicyAssignment = (id: string) =>
  apiRequest<T.HrRecord>(path`/hrms/policies/assignments/${id}/acknowledge`, { method: 'POST', body: { method: 'read' } });

export const signPolicyAssignment = (id: string, body: { policyVersionId: string; acknowledged: true; signerName: string; signatureMethod: string; signatureFileId?: string }) =>
  apiRequest<T.HrRecord>(path`/hrms/policies/assignments/${id}/sign`, { method: 'POST', body });

export const getFileRecord = (fileId: string) =>
  apiRequest<{ id: string; status?: string; metadata?: { scan?: { status?: string } } | null }>(path`/files/${fileId}`);
