/** What a navigation may carry besides the view id. */
export interface ViewParams {
  channelId?: string;
  projectId?: string;
  meetingId?: string;
  employeeId?: string;
  interviewSessionId?: string;
  canvasId?: string;
  codeWorkspaceId?: string;
  officeDocumentId?: string;
  messageId?: string;
  taskId?: string;
  policyAssignmentId?: string;
  qaBugId?: string;
  commentId?: string;
  socialTab?: string;
  emailTab?: string;
  growthTab?: string;
  hrmsTab?: string;
  helpTab?: string;
  interviewTab?: string;
  projectsTab?: string;
  adminSection?: string;
  settingsSection?: string;
}

export type CallKind = 'meeting' | 'voice';
export interface HeldCall {
  meetingId: string;
  kind: CallKind;
}

export type Theme = 'light' | 'dark' | 'system';
export type ConnectionState = 'connected' | 'connecting' | 'syncing' | 'offline';
export type PresenceStatus = 'online' | 'away' | 'busy' | 'offline';

export interface Presence {
  status: PresenceStatus;
  at: number;
  organisationId: string;
}

/** An in-app notification card; the notifications subsystem fills in the rest. */
export interface NotificationToast {
  id: string;
  [field: string]: unknown;
}
