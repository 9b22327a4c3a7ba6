import { Collection } from './collection.ts';
import type { RoleCategory } from './roles.ts';
import type { AttendanceDay, PersonalTodo } from './home_records.ts';
import type { EmailProvider } from './email_provider.ts';

export interface User {
  id: string;
  email: string;
  firstName: string;
  lastName: string;
  avatarFileId: string | null;
  active: boolean;
  mustChangePassword: boolean;
  passwordHash: string;
  /** Whether sign-in demands a second factor; accounts that have one always give it. */
  mfaRequired: boolean;
  mfaEnabled: boolean;
  mfaEnabledAt: string | null;
  totpSecret: string | null;
  lastTotpStep: number;
  /** Digests of the unused recovery codes. */
  recoveryCodes: string[];
  /** An authenticator being set up from the settings page, not yet confirmed. */
  pendingTotpSecret: string | null;
  preferences: { showCodeWorkspace: boolean; aiMomEnabled: boolean };
  createdAt: string;
}

export interface Session {
  id: string;
  userId: string;
  refreshDigest: string;
  deviceName: string | null;
  userAgent: string | null;
  ipAddress: string | null;
  createdAt: string;
  lastUsedAt: string;
  expiresAt: string;
  revokedAt: string | null;
  /** Access tokens of an older generation count as expired (raised by the test control). */
  generation: number;
}

export interface AiPolicy {
  aiEnabled: boolean;
  externalProcessingAllowed: boolean;
  [feature: string]: boolean;
}

export interface Organisation {
  id: string;
  name: string;
  slug: string;
  createdAt: string;
  isPlatform: boolean;
  companyName: string | null;
  cin: string | null;
  gstin: string | null;
  address: string | null;
  timezone: string | null;
  logoFileId: string | null;
  aiPolicy: AiPolicy;
}

export interface Membership {
  id: string;
  organisationId: string;
  userId: string;
  roleCategory: RoleCategory;
  isOwner: boolean;
  joinedAt: string;
}

export interface Channel {
  id: string;
  organisationId: string;
  name: string;
  type: 'public' | 'private' | 'direct';
  memberIds: string[];
  moderatorIds?: string[];
  workspaceId?: string | null;
  createdBy?: string;
  createdAt?: string;
  updatedAt?: string;
}

/** A posted message; `seq` orders messages of the server (pages and cursors follow it). */
export interface StoredMessage {
  id: string;
  seq: number;
  channelId: string;
  senderId: string;
  parentMessageId: string | null;
  content: string;
  type: string | null;
  metadata: Record<string, unknown> | null;
  attachmentFileIds: string[];
  reactions: { emoji: string; userId: string }[];
  /** Followers of the thread under this message. */
  threadParticipantIds: string[];
  clientMessageId: string | null;
  pinnedAt: string | null;
  pinnedUntil: string | null;
  editedAt: string | null;
  deletedAt: string | null;
  createdAt: string;
  updatedAt: string;
}

export interface Project {
  id: string;
  organisationId: string;
  name: string;
  memberIds: string[];
  description?: string | null;
  status?: 'active' | 'on_hold' | 'completed' | 'archived';
  ownerId?: string | null;
  workspaceId?: string | null;
  startDate?: string | null;
  targetDate?: string | null;
  archivedAt?: string | null;
  createdAt?: string;
}

/** An action the assistant proposed; it runs only once a person confirms it. */
export interface AiAction {
  id: string;
  organisationId: string;
  actionType: 'create_task' | 'send_meeting_summary_email';
  payload: Record<string, unknown>;
  status: 'pending' | 'confirmed' | 'declined';
  edits: Record<string, unknown> | null;
  createdAt: string;
}

export interface TutorialProgress {
  id: string;
  userId: string;
  tutorialId: string;
  status: 'not_started' | 'in_progress' | 'completed' | 'dismissed';
  currentStep: number;
  completedSteps: number[];
  lastViewedAt: string | null;
}

export interface Ticket {
  id: string;
  organisationId: string;
  raisedBy: string;
  subject: string;
  description: string;
  category: string;
  priority: 'low' | 'medium' | 'high' | 'urgent';
  assigneeRoleId: string;
  attachments: { fileId: string; name: string; size: number; mimeType: string }[];
  status: 'open' | 'in_progress' | 'resolved' | 'closed';
  createdAt: string;
}

export interface Task {
  id: string;
  projectId: string;
  title: string;
  description: string | null;
  status: 'backlog' | 'todo' | 'in_progress' | 'in_review' | 'blocked' | 'done';
  priority: 'low' | 'medium' | 'high' | 'urgent';
  assigneeId: string | null;
  startDate: string | null;
  dueDate: string | null;
  completedAt: string | null;
  sourceMessageId: string | null;
  sourceChannelId: string | null;
  createdBy: string;
  createdAt: string;
}

export interface Meeting {
  id: string;
  organisationId: string;
  title: string;
  participantIds: string[];
  /** "meeting", "call", "voice_room" or "voice_call"; seeded meetings have none and read as "meeting". */
  type?: string;
  createdBy?: string;
  createdAt?: string;
  isRecording?: boolean;
}

export interface Invitation {
  id: string;
  organisationId: string;
  email: string;
  roleCategory: RoleCategory;
  tokenDigest: string;
  expiresAt: string;
  acceptedAt: string | null;
}

export interface StoredFile {
  id: string;
  organisationId: string;
  originalName: string;
  mimeType: string;
  size: number;
  status: 'pending' | 'processed' | 'failed' | 'quarantined';
  metadata: Record<string, unknown>;
  resourceType: string | null;
  resourceId: string | null;
  workspaceId: string | null;
  folderId: string | null;
  driveId: string | null;
  uploaderId: string;
  sha256: string | null;
  createdAt: string;
  updatedAt: string;
}

export interface MultipartSession {
  id: string;
  fileId: string;
  organisationId: string;
  uploaderId: string;
  partSize: number;
  partCount: number;
  /** Part number → stored bytes and their ETag. */
  parts: Record<number, { etag: string; size: number }>;
  /** What the client reported after each batch. */
  reported: Record<number, { etag: string; size: number }>;
  expiresAt: string;
}

export interface Notification {
  id: string;
  userId: string;
  organisationId: string | null;
  title: string;
  body: string;
  link: string | null;
  resourceType: string | null;
  resourceId: string | null;
  actorId: string | null;
  read: boolean;
  createdAt: string;
}

export interface NotificationPreference {
  id: string;
  userId: string;
  eventType: string;
  inApp: boolean;
  desktop: boolean;
  email: boolean;
  push: boolean;
}

export interface MfaChallenge {
  id: string;
  tokenDigest: string;
  userId: string;
  purpose: 'verify' | 'enroll';
  expiresAt: number;
  attempts: number;
  pendingSecret: string | null;
}

export interface ResetCode {
  id: string;
  userId: string;
  codeDigest: string;
  expiresAt: number;
  attempts: number;
}

/** A message the server "sent"; the test control reads reset codes from here. */
export interface OutboxMail {
  id: string;
  to: string;
  subject: string;
  code: string;
  sentAt: string;
}

/** Everything the server holds, in memory. */
export class Store {
  users = new Collection<User>();
  sessions = new Collection<Session>();
  organisations = new Collection<Organisation>();
  memberships = new Collection<Membership>();
  channels = new Collection<Channel>();
  messages = new Collection<StoredMessage>();
  projects = new Collection<Project>();
  tasks = new Collection<Task>();
  aiActions = new Collection<AiAction>();
  tutorialProgress = new Collection<TutorialProgress>();
  tickets = new Collection<Ticket>();
  meetings = new Collection<Meeting>();
  invitations = new Collection<Invitation>();
  files = new Collection<StoredFile>();
  multipart = new Collection<MultipartSession>();
  notifications = new Collection<Notification>();
  notificationPreferences = new Collection<NotificationPreference>();
  mfaChallenges = new Collection<MfaChallenge>();
  resetCodes = new Collection<ResetCode>();
  outbox = new Collection<OutboxMail>();
  todos = new Collection<PersonalTodo>();
  attendance = new Collection<AttendanceDay>();
  emailProviders = new Collection<EmailProvider>();
  /** File id or "<session>:<part>" → bytes. */
  blobs = new Map<string, Buffer>();

  userByEmail(email: string): User | undefined {
    const wanted = email.trim().toLowerCase();
    return this.users.find((user) => user.email === wanted);
  }

  membership(organisationId: string, userId: string): Membership | undefined {
    return this.memberships.find((m) => m.organisationId === organisationId && m.userId === userId);
  }

  organisationIdsOf(userId: string): string[] {
    return this.memberships.list((m) => m.userId === userId).map((m) => m.organisationId);
  }
}
