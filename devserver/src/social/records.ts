import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export const POST_STATUSES = [
  'draft', 'pending_approval', 'approved', 'changes_requested', 'rejected', 'scheduled', 'publishing', 'published', 'partially_failed', 'failed', 'cancelled',
] as const;
export type PostStatus = (typeof POST_STATUSES)[number];
export const isPostStatus = (value: unknown): value is PostStatus => typeof value === 'string' && (POST_STATUSES as readonly string[]).includes(value);

export interface SocialAccountRecord {
  id: string;
  organisationId: string;
  provider: string;
  displayName: string;
  handle: string;
  accountType: string;
  status: string;
  statusReason: string | null;
  avatarUrl: string | null;
  lastSyncAt: string | null;
  providerAccountId: string;
  capabilities: { maxCaptionLength: number };
}

export interface PostVersion {
  version: number;
  caption: string;
  hashtags: string[];
  linkUrl: string | null;
  mediaAssetIds: string[];
  platformVariants: Record<string, unknown>;
  createdAt: string;
}

export interface PostTarget {
  id: string;
  accountId: string;
  provider: string;
  status: 'pending' | 'published' | 'failed';
  providerPostUrl: string | null;
  lastError: string | null;
}

export interface ApprovalComment {
  id: string;
  authorId: string;
  body: string;
  createdAt: string;
}

export interface ApprovalRecord {
  id: string;
  status: 'pending' | 'approved' | 'changes_requested' | 'rejected';
  /** The post version under review: a decision applies to this version only. */
  version: number;
  createdAt: string;
  decidedAt: string | null;
  requestedById: string;
  reviewerId: string | null;
  comments: ApprovalComment[];
}

/** One post of one organisation; versions and approvals newest first. */
export interface SocialPostRecord {
  id: string;
  organisationId: string;
  title: string | null;
  notes: string | null;
  status: PostStatus;
  ownerId: string;
  reviewerId: string | null;
  campaignId: string | null;
  scheduledAt: string | null;
  timezone: string | null;
  publishedAt: string | null;
  createdAt: string;
  updatedAt: string;
  currentVersion: number;
  lastError: string | null;
  versions: PostVersion[];
  targets: PostTarget[];
  approvals: ApprovalRecord[];
}

export interface SocialMediaRecord {
  id: string;
  organisationId: string;
  fileId: string;
  name: string;
  mimeType: string;
  size: number;
  width: number | null;
  height: number | null;
  campaignId: string | null;
  createdAt: string;
}

/** Per organisation: whether posts need an approved version before they go out, and which fake networks fail. */
export interface SocialSettingsRecord {
  id: string;
  approvalRequired: boolean;
  failingProviders: Record<string, string>;
}

/**
 * A connection under way: opened by one member of one organisation for one provider. The consent
 * page finds it by `state`; after "Allow" the member's client finds it by the connect token, of
 * which only a hash is kept. It lasts 30 minutes and ends on confirm or cancel.
 */
export interface SocialConnectRecord {
  id: string;
  state: string;
  tokenHash: string | null;
  organisationId: string;
  userId: string;
  provider: string;
  client: 'desktop' | 'web';
  expiresAt: number;
  candidates: Array<{ providerAccountId: string; displayName: string; handle: string; accountType: string }>;
}

export const CAMPAIGN_STATUSES = ['active', 'paused', 'completed', 'archived'] as const;
export type CampaignStatus = (typeof CAMPAIGN_STATUSES)[number];

export interface SocialCampaignRecord {
  id: string;
  organisationId: string;
  name: string;
  description: string | null;
  brief: string | null;
  status: CampaignStatus;
  startDate: string | null;
  endDate: string | null;
  targetAudience: string | null;
  goals: string | null;
  managerId: string;
  contributorIds: string[];
  targetPlatforms: string[];
  createdAt: string;
  updatedAt: string;
}

export const IDEA_STATUSES = ['new', 'used', 'archived'] as const;

export interface SocialIdeaRecord {
  id: string;
  organisationId: string;
  title: string;
  notes: string | null;
  status: (typeof IDEA_STATUSES)[number];
  source: 'manual' | 'ai';
  createdById: string;
  createdAt: string;
}

export const CONVERSATION_STATUSES = ['open', 'assigned', 'resolved', 'escalated'] as const;
export type ConversationStatus = (typeof CONVERSATION_STATUSES)[number];

export interface ConversationMessage {
  id: string;
  direction: 'inbound' | 'outbound';
  body: string;
  authorName: string | null;
  sentAt: string;
}

/** A thread synced from one connected account: comments, messages or mentions of one participant. */
export interface SocialConversationRecord {
  id: string;
  organisationId: string;
  accountId: string;
  provider: string;
  participantName: string | null;
  participantHandle: string | null;
  subject: string | null;
  providerThreadId: string;
  status: ConversationStatus;
  assigneeId: string | null;
  lastMessageAt: string;
  messages: ConversationMessage[];
}

export interface SocialSavedReplyRecord {
  id: string;
  organisationId: string;
  title: string;
  body: string;
  createdById: string;
  createdAt: string;
}

declare module '../core/store.ts' {
  interface Collections {
    socialAccounts: Collection<SocialAccountRecord>;
    socialPosts: Collection<SocialPostRecord>;
    socialMedia: Collection<SocialMediaRecord>;
    socialSettings: Collection<SocialSettingsRecord>;
    socialConnects: Collection<SocialConnectRecord>;
    socialCampaigns: Collection<SocialCampaignRecord>;
    socialIdeas: Collection<SocialIdeaRecord>;
    socialConversations: Collection<SocialConversationRecord>;
    socialSavedReplies: Collection<SocialSavedReplyRecord>;
  }
}

export function registerCollections(store: Store): void {
  store.add('socialAccounts', new Collection<SocialAccountRecord>());
  store.add('socialPosts', new Collection<SocialPostRecord>());
  store.add('socialMedia', new Collection<SocialMediaRecord>());
  store.add('socialSettings', new Collection<SocialSettingsRecord>());
  store.add('socialConnects', new Collection<SocialConnectRecord>());
  store.add('socialCampaigns', new Collection<SocialCampaignRecord>());
  store.add('socialIdeas', new Collection<SocialIdeaRecord>());
  store.add('socialConversations', new Collection<SocialConversationRecord>());
  store.add('socialSavedReplies', new Collection<SocialSavedReplyRecord>());
}

export function settingsOf(store: Store, organisationId: string): SocialSettingsRecord {
  return store.socialSettings.get(organisationId) ?? { id: organisationId, approvalRequired: false, failingProviders: {} };
}
