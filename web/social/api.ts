/**
 * The social engine's REST table: every call under /social. Ids are path segments (one each,
 * percent-encoded); a query string carries only the non-empty values.
 */
import { apiRequest, path } from '../app/api';
import type {
  AiAssistBody, AnalyticsSummary, BrandMention, BrandSummary, BrandWatch, PostBody, PostFilters, SocialAccount, SocialAnalyticsPoint, SocialApproval,
  SocialCampaign, SocialConnectCandidates, SocialConversation, SocialIdea, SocialMediaAsset, SocialOverview, SocialPost, SocialProvider, TargetValidation,
} from './types';

/** `base` with every parameter that is neither null, undefined nor the empty text; "?" only when one remains. */
export function socialQuery(base: string, params: Record<string, string | number | null | undefined> = {}): string {
  const search = new URLSearchParams();
  for (const [key, value] of Object.entries(params)) {
    if (value === null || value === undefined || value === '') continue;
    search.append(key, String(value));
  }
  const text = search.toString();
  return text ? `${base}?${text}` : base;
}

const get = <T>(url: string) => apiRequest<T>(url);
const send = <T = unknown>(url: string, method: 'POST' | 'PATCH' | 'DELETE', body?: unknown) => apiRequest<T>(url, body === undefined ? { method } : { method, body });

/** The size of one page of `postsAll` and how many pages it reads at most (5,000 posts). */
export const POSTS_PAGE = 200;
export const POSTS_MAX_PAGES = 25;

type Filters = Record<string, string | undefined>;

export const socialApi = {
  overview: () => get<SocialOverview>('/social/overview'),
  providers: () => get<SocialProvider[]>('/social/accounts/providers'),
  accounts: () => get<SocialAccount[]>('/social/accounts'),
  connectAccount: (provider: string, client?: string) => send<{ url: string }>(path`/social/accounts/${provider}/connect`, 'POST', client ? { client } : {}),
  connectCandidates: (token: string) => get<SocialConnectCandidates>(path`/social/accounts/connect/${token}`),
  confirmConnect: (token: string, providerAccountIds: string[]) => send<SocialAccount[]>(path`/social/accounts/connect/${token}/confirm`, 'POST', { providerAccountIds }),
  cancelConnect: (token: string) => send(path`/social/accounts/connect/${token}`, 'DELETE'),
  disconnectAccount: (id: string) => send(path`/social/accounts/${id}`, 'DELETE'),

  posts: (filters: PostFilters = {}) => get<SocialPost[]>(socialQuery('/social/posts', { ...filters })),
  postsAll: (filters: Omit<PostFilters, 'take' | 'cursor'> = {}) => postsAll(filters),
  post: (id: string) => get<SocialPost>(path`/social/posts/${id}`),
  createPost: (body: PostBody) => send<SocialPost>('/social/posts', 'POST', compactBody(body)),
  updatePost: (id: string, body: PostBody) => send<SocialPost>(path`/social/posts/${id}`, 'PATCH', compactBody(body)),
  deletePost: (id: string) => send(path`/social/posts/${id}`, 'DELETE'),
  submitPost: (id: string) => send<SocialPost>(path`/social/posts/${id}/submit`, 'POST'),
  approvePost: (id: string, note?: string) => send(path`/social/posts/${id}/approve`, 'POST', { note }),
  rejectPost: (id: string, note?: string) => send(path`/social/posts/${id}/reject`, 'POST', { note }),
  requestChanges: (id: string, note?: string) => send(path`/social/posts/${id}/request-changes`, 'POST', { note }),
  schedulePost: (id: string, scheduledAt: string, timezone: string) => send<SocialPost>(path`/social/posts/${id}/schedule`, 'POST', { scheduledAt, timezone }),
  publishPost: (id: string) => send<SocialPost>(path`/social/posts/${id}/publish`, 'POST'),
  cancelPost: (id: string) => send(path`/social/posts/${id}/cancel`, 'POST'),
  validatePost: (id: string) => get<TargetValidation[]>(path`/social/posts/${id}/validate`),
  aiAssist: (body: AiAssistBody) => send<{ status: string; text: string }>('/social/posts/ai/assist', 'POST', { kind: 'caption', ...body }),

  approvals: (status = 'pending') => get<SocialApproval[]>(socialQuery('/social/approvals', { status })),
  approvalHistory: () => get<SocialApproval[]>('/social/approvals/history'),
  commentApproval: (id: string, body: string) => send(path`/social/approvals/${id}/comments`, 'POST', { body }),

  calendar: (from: string, to: string, filters: Filters = {}) => get<SocialPost[]>(socialQuery('/social/calendar', { from, to, ...filters })),

  campaigns: () => get<SocialCampaign[]>('/social/campaigns'),
  campaign: (id: string) => get<SocialCampaign>(path`/social/campaigns/${id}`),
  createCampaign: (body: Record<string, unknown>) => send<SocialCampaign>('/social/campaigns', 'POST', body),
  updateCampaign: (id: string, body: Record<string, unknown>) => send<SocialCampaign>(path`/social/campaigns/${id}`, 'PATCH', body),
  campaignPerformance: (id: string) => get<{ metrics: { reach: number; engagement: number; clicks: number } }>(path`/social/campaigns/${id}/performance`),

  ideas: () => get<SocialIdea[]>('/social/ideas'),
  createIdea: (body: { title: string; notes?: string; source?: 'manual' | 'ai' }) => send<SocialIdea>('/social/ideas', 'POST', body),
  updateIdea: (id: string, body: { status: string }) => send<SocialIdea>(path`/social/ideas/${id}`, 'PATCH', body),

  conversations: (filters: Filters = {}) => get<SocialConversation[]>(socialQuery('/social/inbox/conversations', filters)),
  conversation: (id: string) => get<SocialConversation>(path`/social/inbox/conversations/${id}`),
  assignConversation: (id: string, assigneeId: string | null) => send(path`/social/inbox/conversations/${id}/assign`, 'POST', { assigneeId }),
  setConversationStatus: (id: string, status: string) => send(path`/social/inbox/conversations/${id}/status`, 'POST', { status }),
  replyConversation: (id: string, body: string) => send(path`/social/inbox/conversations/${id}/reply`, 'POST', { body }),
  savedReplies: () => get<unknown[]>('/social/inbox/saved-replies'),
  createSavedReply: (body: Record<string, unknown>) => send('/social/inbox/saved-replies', 'POST', body),

  analyticsSummary: (filters: { from?: string; accountId?: string } = {}) => get<AnalyticsSummary>(socialQuery('/social/analytics/summary', filters)),
  analyticsSeries: (filters: { from?: string; metric?: string; accountId?: string; targetId?: string } = {}) =>
    get<SocialAnalyticsPoint[]>(socialQuery('/social/analytics/series', filters)),

  brandWatches: () => get<BrandWatch[]>('/social/brand/watches'),
  createBrandWatch: (body: { query: string }) => send<BrandWatch>('/social/brand/watches', 'POST', body),
  updateBrandWatch: (id: string, body: { status: string }) => send<BrandWatch>(path`/social/brand/watches/${id}`, 'PATCH', body),
  deleteBrandWatch: (id: string) => send(path`/social/brand/watches/${id}`, 'DELETE'),
  syncBrandWatch: (id: string) => send<{ newMentions: number }>(path`/social/brand/watches/${id}/sync`, 'POST'),
  brandMentions: (filters: { watchId?: string; provider?: string } = {}) => get<BrandMention[]>(socialQuery('/social/brand/mentions', filters)),
  brandSummary: () => get<BrandSummary>('/social/brand/summary'),

  media: (q?: string) => get<SocialMediaAsset[]>(socialQuery('/social/media', { q })),
  registerMedia: (body: { fileId: string; name: string; mimeType: string; size: number }) => send<SocialMediaAsset>('/social/media', 'POST', body),
  deleteMedia: (id: string) => send(path`/social/media/${id}`, 'DELETE'),
};

/** The body without its empty optional fields (empty texts, absent values). */
function compactBody(body: PostBody): Record<string, unknown> {
  return Object.fromEntries(Object.entries(body).filter(([, v]) => v !== undefined && v !== null && v !== ''));
}

/**
 * Every post of a filter, read in pages of 200 by cursor: stops at a short or empty page, and after
 * 25 pages (5,000 posts) at most.
 */
export async function postsAll(filters: Omit<PostFilters, 'take' | 'cursor'> = {}, read: (f: PostFilters) => Promise<SocialPost[]> = socialApi.posts): Promise<SocialPost[]> {
  const result: SocialPost[] = [];
  let cursor: string | undefined;
  for (let i = 0; i < POSTS_MAX_PAGES; i++) {
    const page = await read({ ...filters, take: POSTS_PAGE, cursor });
    result.push(...page);
    if (page.length < POSTS_PAGE) break;
    cursor = page[page.length - 1]!.id;
  }
  return result;
}
