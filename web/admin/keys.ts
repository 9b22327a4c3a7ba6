import { directoryKeys } from '../app/members';
import type { AdminActionFilter, AuditEventFilter } from './types';

/** Query keys of organisation administration; "org" is the organisation id, or "none". */
export const adminKeys = {
  ...directoryKeys,
  organisations: () => ['organisations'] as const,
  permissions: (org: string) => ['permissions', org] as const,
  invitations: (org: string) => ['invitations', org] as const,
  emailProvider: (org: string) => ['email-provider', org] as const,
  mfaPolicy: (org: string) => ['mfa-policy', org] as const,
  aiPolicy: (org: string) => ['ai-policy', org] as const,
  meContext: (org: string) => ['me-context', org] as const,
  privacyRequests: (org: string) => ['privacy-requests', org] as const,
  auditEvents: (org: string, filter: AuditEventFilter) => ['audit-events', org, filter] as const,
  adminActions: (org: string, filter: AdminActionFilter) => ['org-audit-logs', org, filter] as const,
  employees: (org: string) => ['hrms', 'employees', org] as const,
  users: () => ['users'] as const,
};

export const platformKeys = {
  overview: (org: string) => ['platform', 'overview', org] as const,
  organisations: (org: string, search: string) => ['platform', 'organisations', org, search] as const,
  organisation: (id: string) => ['platform', 'organisation', id] as const,
  members: (id: string) => ['platform', 'organisation-members', id] as const,
  invitations: (id: string) => ['platform', 'organisation-invitations', id] as const,
};

export const DEFAULT_AUDIT_FILTER = { take: 50 } as const;
