/**
 * The social query keys: all begin with "social" and none holds the organisation. A realtime `sync`
 * whose tag begins "social." refreshes the whole family; every social write does the same.
 */
export const socialKeys = {
  all: () => ['social'] as const,
  overview: () => ['social', 'overview'] as const,
  accounts: () => ['social', 'accounts'] as const,
  providers: () => ['social', 'providers'] as const,
  campaigns: () => ['social', 'campaigns'] as const,
  campaignPerf: (id: string) => ['social', 'campaign', id, 'perf'] as const,
  ideas: () => ['social', 'ideas'] as const,
  media: (search?: string) => (search === undefined ? (['social', 'media'] as const) : (['social', 'media', search] as const)),
  mediaPicker: () => ['social', 'media', 'picker'] as const,
  posts: (list: string) => ['social', 'posts', list] as const,
  recentPosts: () => ['social', 'posts', 'recent'] as const,
  post: (id: string) => ['social', 'post', id] as const,
  postMetrics: (id: string) => ['social', 'post-metrics', id] as const,
  validate: (id: string) => ['social', 'validate', id] as const,
  calendar: (from: string, to: string, status: string, campaign: string, account: string) => ['social', 'calendar', from, to, status, campaign, account] as const,
  approvals: () => ['social', 'approvals'] as const,
  approvalsPending: () => ['social', 'approvals', 'pending'] as const,
  approvalsHistory: () => ['social', 'approvals', 'history'] as const,
  inbox: () => ['social', 'inbox', 'all'] as const,
  conversation: (id: string) => ['social', 'inbox', 'conv', id] as const,
  brand: () => ['social', 'brand'] as const,
  analyticsOverview: () => ['social', 'analytics', 'overview'] as const,
  postEngagement: () => ['social', 'analytics', 'post-engagement'] as const,
  connect: (token: string) => ['social', 'connect', token] as const,
};

/** Engagement series stay fresh for five minutes; the rest use the client's defaults. */
export const ENGAGEMENT_FRESH_MS = 300_000;
