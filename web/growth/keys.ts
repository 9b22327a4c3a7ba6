/**
 * The growth query keys: by entity, without a module head (so a prefix invalidation of ["users"]
 * or ["messages"] elsewhere also refreshes the growth queries of that name, and the reverse), and
 * the polling interval of each that polls. The engine receives no realtime events: it only polls.
 */
import type { CompanyFilters } from './types';

export const growthKeys = {
  me: () => ['growth-me'] as const,
  company: (id: string) => ['company', id] as const,
  users: () => ['users'] as const,
  campaigns: () => ['campaigns'] as const,
  campaign: (id: string) => ['campaign', id] as const,
  campaignCompanies: (id: string) => ['campaign-companies', id] as const,
  campaignMessages: (id: string) => ['campaign-messages', id] as const,
  summary: (range: string, from?: string, to?: string) => ['summary', range, from, to] as const,
  timeseries: (range: string, from?: string, to?: string) => ['timeseries', range, from, to] as const,
  highFit: () => ['high-fit'] as const,
  icp: () => ['icp'] as const,
  discoveryRuns: () => ['discovery-runs'] as const,
  companies: (filters: CompanyFilters, page: number) => ['companies', filters, page] as const,
  companiesAll: () => ['companies'] as const,
  facets: () => ['facets'] as const,
  contacts: (q: string, decisionMaker: string, hasEmail: string, page: number) => ['contacts', q, decisionMaker, hasEmail, page] as const,
  contact: (id: string) => ['contact', id] as const,
  messages: (status: string, page: number) => ['messages', status, page] as const,
  messagesPending: () => ['messages-pending'] as const,
  replies: () => ['replies'] as const,
  suppression: () => ['suppression'] as const,
  pipeline: (campaignId?: string) => ['pipeline', campaignId] as const,
  pipelineAll: () => ['pipeline'] as const,
  review: (category: string, page: number) => ['review', category, page] as const,
  reviewBadge: () => ['review', 'badge'] as const,
  messagesPendingBadge: () => ['messages', 'pending-badge'] as const,
  research: () => ['research'] as const,
  aiRuns: () => ['ai-runs'] as const,
  funnel: () => ['funnel'] as const,
  breakdown: (by: string) => ['breakdown', by] as const,
  usage: () => ['usage'] as const,
  outreachAnalytics: (range: string) => ['outreach-analytics', range] as const,
  integrationsStatus: () => ['integrations-status'] as const,
  zvSyncs: () => ['zv-syncs'] as const,
  webhooks: () => ['webhooks'] as const,
  companiesMini: () => ['companies-mini'] as const,
  growthUsers: () => ['growth-users'] as const,
  audit: (action: string, entity: string, page: number) => ['audit', action, entity, page] as const,
  aiSettings: () => ['ai-settings'] as const,
  emailProvider: () => ['growth-email-provider'] as const,
  bounced: () => ['bounced'] as const,
};

/** How often the polling queries refresh, in milliseconds. */
export const GROWTH_POLL = {
  campaign: 5_000,
  discoveryRuns: 4_000,
  messages: 5_000,
  messagesPending: 5_000,
  replies: 5_000,
  review: 8_000,
  badges: 15_000,
  research: 8_000,
  webhooks: 5_000,
} as const;

/** How long ["growth-me"] stays fresh. */
export const GROWTH_ME_FRESH = 60_000;
