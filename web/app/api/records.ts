/** Records of the foundation's REST families, as the client reads them. */

export interface User {
  id: string;
  email: string;
  firstName?: string | null;
  lastName?: string | null;
  avatarFileId?: string | null;
  active?: boolean;
  mustChangePassword?: boolean;
  mfaEnabled?: boolean;
}

export interface AuthSession {
  id: string;
  deviceName?: string | null;
  userAgent?: string | null;
  ipAddress?: string | null;
  lastUsedAt?: string | null;
  expiresAt?: string | null;
}

export interface UserPreferences {
  showCodeWorkspace?: boolean;
  aiMomEnabled?: boolean;
  [preference: string]: unknown;
}

export interface MfaStatus {
  enabled: boolean;
  enabledAt?: string | null;
  required?: boolean;
  recoveryCodesRemaining?: number;
}

export interface Organisation {
  id: string;
  name: string;
  slug?: string;
  createdAt?: string;
  isPlatform?: boolean;
  companyName?: string | null;
  cin?: string | null;
  gstin?: string | null;
  address?: string | null;
  timezone?: string | null;
  logoFileId?: string | null;
}

export interface AppNotification {
  id: string;
  resourceType?: string | null;
  readAt?: string | null;
  [field: string]: unknown;
}

export interface FileRecord {
  id: string;
  originalName: string;
  mimeType: string;
  size: number;
  status?: 'pending' | 'processed' | 'failed' | 'quarantined';
  downloadUrl?: string;
  [field: string]: unknown;
}

export interface FileShareLink {
  id: string;
  fileId?: string;
  /** The secret part of the link's address (/shares/<token>). */
  token: string;
  viewCount: number;
  expiresAt: string | null;
  revokedAt?: string | null;
  createdAt: string;
}

export interface StorageUsage {
  organisation?: { usedBytes: number; limitBytes: number; memberCount: number; remainingBytes?: number };
  user?: { usedBytes: number; limitBytes: number };
  perUserQuotaBytes?: number;
}

export interface SearchResult {
  id: string;
  resourceType: string;
  resourceId: string;
  title: string;
  content?: string;
  metadata?: { channelId?: string; projectId?: string; meetingId?: string };
  updatedAt?: string;
}

export interface AiAnswer {
  answer: string;
  sources: Array<{ resourceType: string; resourceId: string; title: string }>;
}

export interface DailyBrief {
  sections?: Array<{ title?: string; items?: string[] | string }>;
  model?: string;
  raw?: string;
}

/** A cursor-paged list: `nextCursor` is absent on the last page. */
export interface CursorPage<T> {
  items: T[];
  nextCursor?: string;
}
