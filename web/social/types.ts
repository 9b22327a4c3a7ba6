/** The social engine's records as the server sends them. */
export const POST_STATUSES = [
  'draft', 'pending_approval', 'approved', 'changes_requested', 'rejected', 'scheduled', 'publishing', 'published', 'partially_failed', 'failed', 'cancelled',
] as const;
export type PostStatus = (typeof POST_STATUSES)[number];

export interface PostVersion {
  version?: number;
  caption: string;
  hashtags: string[];
  linkUrl?: string | null;
  mediaAssetIds: string[];
  platformVariants: Record<string, unknown>;
}

export interface PostTarget {
  id: string;
  accountId: string;
  provider?: string | null;
  account?: { provider: string; displayName: string } | null;
  status: string;
  providerPostUrl?: string | null;
  lastError?: string | null;
}

export interface ApprovalComment {
  id: string;
  authorId: string;
  body: string;
  createdAt: string;
}

export type ApprovalStatus = 'pending' | 'approved' | 'changes_requested' | 'rejected';

export interface SocialApproval {
  id: string;
  postId: string;
  post?: SocialPost;
  status: ApprovalStatus;
  version: number;
  createdAt: string;
  decidedAt: string | null;
  requestedById: string;
  reviewerId: string | null;
  comments: ApprovalComment[];
}

export interface SocialPost {
  id: string;
  title?: string | null;
  notes?: string | null;
  status: PostStatus;
  ownerId: string;
  reviewerId?: string | null;
  campaignId?: string | null;
  campaign?: { id: string; name: string } | null;
  scheduledAt?: string | null;
  timezone?: string | null;
  publishedAt?: string | null;
  createdAt: string;
  updatedAt: string;
  currentVersion: number;
  lastError?: string | null;
  versions: PostVersion[];
  targets: PostTarget[];
  approvals: SocialApproval[];
}

/** Create and update body; empty optional fields are left out. */
export interface PostBody {
  title?: string;
  notes?: string;
  caption: string;
  hashtags?: string[];
  linkUrl?: string;
  mediaAssetIds?: string[];
  platformVariants?: Record<string, unknown>;
  accountIds: string[];
  campaignId?: string;
  reviewerId?: string;
  scheduledAt?: string;
  timezone?: string;
}

export interface SocialAccount {
  id: string;
  provider: string;
  displayName: string;
  handle: string;
  accountType: string;
  status: string;
  statusReason?: string | null;
  avatarUrl?: string | null;
  lastSyncAt?: string | null;
  providerAccountId: string;
  capabilities: { maxCaptionLength: number };
}

export interface SocialProvider {
  provider: string;
  configured: boolean;
}

export interface SocialConnectCandidates {
  provider: string;
  accounts: Array<{ providerAccountId: string; displayName: string; handle: string; accountType: string }>;
}

export interface SocialCampaign {
  id: string;
  name: string;
  description?: string | null;
  brief?: string | null;
  status: 'active' | 'paused' | 'completed' | 'archived';
  startDate?: string | null;
  endDate?: string | null;
  targetAudience?: string | null;
  goals?: string | null;
  managerId?: string | null;
  contributorIds: string[];
  targetPlatforms: string[];
  posts: SocialPost[];
}

export interface SocialIdea {
  id: string;
  title: string;
  notes?: string | null;
  status: string;
  source?: string | null;
  createdAt: string;
}

export interface SocialConversation {
  id: string;
  accountId: string;
  account?: { displayName: string } | null;
  provider: string;
  participantName: string | null;
  participantHandle?: string | null;
  subject?: string | null;
  providerThreadId?: string | null;
  status: 'open' | 'assigned' | 'resolved' | 'escalated';
  assigneeId: string | null;
  lastMessageAt: string;
  messages?: Array<{ id: string; direction: 'inbound' | 'outbound'; body: string; authorName: string; sentAt: string }>;
}

export interface BrandWatch {
  id: string;
  query: string;
  providers: string[];
  status: 'active' | 'paused';
  lastSyncAt?: string | null;
  _count: { mentions: number };
}

export interface BrandMention {
  id: string;
  provider: string;
  authorName: string;
  authorHandle?: string | null;
  body: string;
  url?: string | null;
  publishedAt: string;
  createdAt: string;
  watch?: { query: string } | null;
  metrics: Record<string, number>;
}

export interface BrandSummary {
  watches: number;
  activeWatches: number;
  totalMentions: number;
  mentionsLast7d: number;
  supportedProviders: string[];
}

export interface SocialMediaAsset {
  id: string;
  fileId: string;
  name: string;
  mimeType: string;
  size: number;
  width?: number | null;
  height?: number | null;
  createdAt: string;
  campaignId?: string | null;
}

export const METRIC_NAMES = ['reach', 'impressions', 'likes', 'comments', 'shares', 'saves', 'clicks', 'engagement', 'followers'] as const;
export type MetricName = (typeof METRIC_NAMES)[number];

export interface SocialAnalyticsPoint {
  targetId?: string | null;
  provider: string;
  metric: string;
  windowEnd: string;
  value: number;
}

export interface AnalyticsSummary {
  metrics: Array<{ metric: string; provider: string; _sum: { value: number | null } }>;
  publishing: { published: number; failed: number };
  posts: { published: number };
}

export interface SocialOverview {
  counts: Partial<Record<PostStatus, number>>;
  upcoming: SocialPost[];
  recentFailures: Array<{ id: string; account: { displayName: string }; lastError?: string | null }>;
}

export interface TargetValidation {
  targetId: string;
  provider: string;
  displayName: string;
  ok: boolean;
  errors: string[];
}

export interface AiAssistBody {
  kind?: 'caption' | 'rephrase' | 'ideas' | 'inbox-reply';
  prompt: string;
  context?: string;
  provider?: string;
}

export interface PostFilters {
  status?: string;
  campaignId?: string;
  accountId?: string;
  ownerId?: string;
  take?: number;
  cursor?: string;
}
