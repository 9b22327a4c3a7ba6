/** Records of organisation administration, as the server answers them (the directory's own are the foundation's). */
import type { DataScope, RoleCategory } from '../app/members';

export type { Client, DataScope, Member, Role, RoleCategory, Workspace } from '../app/members';

/** Body of a role create or update. */
export interface RoleInput {
  name: string;
  description: string | null;
  roleCategory: RoleCategory;
  permissionIds: string[];
  scopes: DataScope[];
  mfaRequired: boolean;
}

export interface Permission {
  id: string;
  module: string;
  resource: string;
  action: string;
}

export type InvitationStatus = 'pending' | 'accepted' | 'revoked' | 'expired';

export interface Invitation {
  id: string;
  email: string;
  userId?: string | null;
  roleId: string;
  status: InvitationStatus;
  acceptUrl: string | null;
  expiresAt: string;
  createdAt: string;
}

export interface AiPolicy {
  aiEnabled?: boolean;
  externalProcessingAllowed?: boolean;
  meetingTranscription?: boolean;
  meetingSummaries?: boolean;
  smartReplies?: boolean;
  codeAssistant?: boolean;
  recruitmentAi?: boolean;
  workspaceAi?: boolean;
}

export interface MfaPolicy {
  required: boolean;
  /** Grace period, 0 to 90 days. */
  enforceInDays: number;
  enforcedAt: string | null;
}

/** The organisation's outbound SMTP server; `pass` is write-only. */
export interface EmailProviderSettings {
  enabled: boolean;
  host: string;
  port: number;
  secure: boolean;
  user?: string | null;
  from: string;
}

export interface EmailProviderInput {
  host: string;
  port: number;
  secure: boolean;
  from: string;
  enabled: boolean;
  user?: string;
  /** Left out to keep the stored password. */
  pass?: string;
}

export interface PrivacyRequest {
  id: string;
  type: 'export' | 'erase';
  status: 'pending' | 'processing' | 'completed' | 'partial' | 'failed';
  subjectUserId: string | null;
  subjectEmail: string | null;
  error: string | null;
  exportData?: unknown;
  createdAt: string;
  completedAt: string | null;
}

export interface AuditEvent {
  id: string;
  eventType: string;
  subject: string;
  actorId: string | null;
  resourceType: string;
  resourceId: string;
  timestamp: string;
  storedAt: string;
}

export interface AdminActionLogEntry {
  id: string;
  action: string;
  resourceType: string;
  resourceId: string;
  userId: string;
  ipAddress: string | null;
  userAgent: string | null;
  createdAt: string;
}

export type AuditFilterValue = string | number | null | undefined;

export interface AuditEventFilter {
  take?: number;
  skip?: number;
  module?: string | null;
  actorId?: string | null;
  resourceType?: string | null;
  from?: string | null;
  to?: string | null;
}

export interface AdminActionFilter {
  take?: number;
  skip?: number;
  action?: string | null;
  userId?: string | null;
  resourceType?: string | null;
  from?: string | null;
  to?: string | null;
}

export type { OrganisationProfileChanges } from '../app/api';

export interface PlatformOverview {
  organisations: number;
  members: number;
  pendingInvitations: number;
  recentOrganisations: number;
}

export interface PlatformOrganisationSummary {
  id: string;
  name: string;
  slug: string;
  owner: { name: string; email: string } | null;
  memberCount: number;
  pendingInvitations: number;
  createdAt: string;
}

export interface PlatformOrganisation {
  id: string;
  name: string;
  slug: string;
  createdAt: string;
  owner: { name: string; email: string } | null;
  counts: {
    members: number;
    invitations: Record<string, number>;
    roles: number;
    workspaces: number;
    clients: number;
    tickets: number;
    assets: number;
  };
}

export interface PlatformMember {
  membershipId: string;
  userId: string;
  firstName: string | null;
  lastName: string | null;
  email: string;
  role: { name: string };
  extraRoles: Array<{ id: string; name: string }>;
  isOwner: boolean;
  isGuest: boolean;
  active: boolean;
  joinedAt: string;
}

export interface PlatformInvitation {
  id: string;
  email: string;
  roleName: string;
  status: InvitationStatus;
  expiresAt: string;
  createdAt: string;
}
