/**
 * The growth engine's REST table: every call under /growth. Ids are path segments (percent-encoded
 * one segment each); query strings follow one rule (`growthQuery`); bodies are the objects shown,
 * encoded once by `apiRequest`.
 */
import { apiRequest, path } from '../app/api';
import type {
  AiRun, DiscoveryRun, GrowthActivity, GrowthCampaign, GrowthCompany, GrowthContact, GrowthQuery, GrowthUsage, GrowthUser, IcpProfile, OutreachMessage,
  OutreachReply, Paged, ParsedDiscovery, ResearchReport, ReviewItem, StageMove, SuppressionEntry,
} from './types';

/**
 * Adds every parameter whose value is neither null, undefined nor the empty text, as text, in the
 * order given; "?" only when one remains. 0 and false are values and are sent.
 */
export function growthQuery(base: string, params: GrowthQuery = {}): string {
  const search = new URLSearchParams();
  for (const [key, value] of Object.entries(params)) {
    if (value === null || value === undefined || value === '') continue;
    search.append(key, String(value));
  }
  const text = search.toString();
  return text ? `${base}?${text}` : base;
}

type Range = { range?: string; from?: string; to?: string };
type Body = Record<string, unknown>;

const get = <T>(url: string) => apiRequest<T>(url);
const send = <T = unknown>(url: string, method: 'POST' | 'PATCH' | 'PUT' | 'DELETE', body?: unknown) =>
  apiRequest<T>(url, body === undefined ? { method } : { method, body });

export const growthApi = {
  summary: (q: Range = {}) => get<{ kpis: Record<string, number>; deltas: Record<string, number | null> }>(growthQuery('/growth/analytics/summary', q)),
  timeseries: (q: Range = {}) => get<{ series: Array<Record<string, unknown>> }>(growthQuery('/growth/analytics/timeseries', q)),
  outreachAnalytics: (q: Range & { campaignId?: string } = {}) =>
    get<{ counts: Record<string, number>; rates: Record<string, number>; replies: Record<string, number> }>(growthQuery('/growth/analytics/outreach', q)),
  funnel: (campaignId?: string) => get<{ stages: Array<{ stage: string; count: number }> }>(growthQuery('/growth/analytics/funnel', { campaignId })),
  breakdown: (by: string) => get<{ rows: Array<Record<string, unknown>> }>(growthQuery('/growth/analytics/breakdown', { by })),
  usage: () => get<GrowthUsage>('/growth/analytics/usage'),
  activities: (limit = 30) => get<GrowthActivity[]>(growthQuery('/growth/activities', { limit })),

  companies: (filters: GrowthQuery) => get<Paged<GrowthCompany>>(growthQuery('/growth/companies', filters)),
  company: (id: string) => get<GrowthCompany>(path`/growth/companies/${id}`),
  createCompany: (body: { name: string; website: string; industry: string; country: string }) => send('/growth/companies', 'POST', body),
  updateCompany: (id: string, body: { ownerId: string | null } | { campaignId: string | null }) => send(path`/growth/companies/${id}`, 'PATCH', body),
  moveStage: (id: string, body: { toStage: string; note?: string }) => send(path`/growth/companies/${id}/stage`, 'POST', body),
  bulkCompanies: (body: { ids: string[]; action: 'stage' | 'disqualify'; stage?: string }) => send('/growth/companies/bulk', 'POST', body),
  companyFacets: () => get<{ industries: string[]; countries: string[] }>('/growth/companies/facets'),
  addNote: (id: string, body: { body: string }) => send(path`/growth/companies/${id}/notes`, 'POST', body),
  addTask: (id: string, task: Body) => send(path`/growth/companies/${id}/tasks`, 'POST', task),
  updateTask: (id: string, taskId: string, changes: Body) => send(path`/growth/companies/${id}/tasks/${taskId}`, 'PATCH', changes),

  contacts: (q: { q?: string; decisionMaker?: string; hasEmail?: string; page?: number; pageSize?: number }) => get<Paged<GrowthContact>>(growthQuery('/growth/contacts', q)),
  contact: (id: string) => get<GrowthContact>(path`/growth/contacts/${id}`),
  createContact: (body: { companyId: string; name: string; title: string; email: string; isDecisionMaker: boolean; isPrimary: boolean }) => send('/growth/contacts', 'POST', body),
  updateContact: (id: string, changes: Body) => send(path`/growth/contacts/${id}`, 'PATCH', changes),
  unsubscribeContact: (id: string) => send(path`/growth/contacts/${id}/unsubscribe`, 'PATCH'),

  campaigns: () => get<GrowthCampaign[]>('/growth/campaigns'),
  campaign: (id: string) => get<GrowthCampaign>(path`/growth/campaigns/${id}`),
  createCampaign: (fields: Body) => send<{ id: string }>('/growth/campaigns', 'POST', fields),
  updateCampaign: (id: string, body: Partial<Pick<GrowthCampaign, 'subjectTemplates' | 'bodyTemplate' | 'sequenceSteps'>>) => send(path`/growth/campaigns/${id}`, 'PATCH', body),
  pauseCampaign: (id: string) => send(path`/growth/campaigns/${id}/pause`, 'POST'),
  deleteCampaign: (id: string) => send<{ companiesDeleted: number }>(path`/growth/campaigns/${id}`, 'DELETE'),
  resumeCampaign: (id: string) => send(path`/growth/campaigns/${id}/resume`, 'POST'),
  startDiscovery: (id: string) => send<DiscoveryRun>(path`/growth/campaigns/${id}/discover`, 'POST'),
  sendTemplateBatch: (id: string) => send<{ queued: number; skippedNoEmail: number }>(path`/growth/campaigns/${id}/send-template`, 'POST'),

  discoveryRuns: (campaignId?: string) => get<DiscoveryRun[]>(growthQuery('/growth/discovery/runs', { campaignId })),
  discoveryRun: (id: string) => get<DiscoveryRun>(path`/growth/discovery/runs/${id}`),
  parseDiscovery: (query: string) => send<ParsedDiscovery>('/growth/discovery/parse', 'POST', { query }),

  research: (companyId?: string) => get<ResearchReport[]>(growthQuery('/growth/research', { companyId })),
  runResearch: (id: string) => send(path`/growth/research/company/${id}`, 'POST'),
  batchResearch: () => send<{ queued: number }>('/growth/research/batch', 'POST'),
  aiRuns: () => get<AiRun[]>('/growth/research/runs'),
  rescore: (id: string) => send(path`/growth/scoring/company/${id}/recalculate`, 'POST'),
  batchScore: () => send('/growth/scoring/batch', 'POST'),

  messages: (q: { status?: string; campaignId?: string; page?: number; pageSize?: number }) => get<Paged<OutreachMessage>>(growthQuery('/growth/outreach/messages', q)),
  message: (id: string) => get<OutreachMessage>(path`/growth/outreach/messages/${id}`),
  generateMessage: (companyId: string) => send<{ id: string; subject: string; body: string }>('/growth/outreach/generate', 'POST', { companyId }),
  updateMessage: (id: string, body: { subject: string; body: string }) => send(path`/growth/outreach/messages/${id}`, 'PATCH', body),
  approveMessage: (id: string) => send(path`/growth/outreach/messages/${id}/approve`, 'POST'),
  sendMessage: (id: string) => send(path`/growth/outreach/messages/${id}/send`, 'POST'),
  /** Without a campaign the body is an empty object: the approved messages of every campaign. */
  sendApproved: (campaignId?: string) => send<{ queued: number }>('/growth/outreach/send-approved', 'POST', campaignId ? { campaignId } : {}),
  suppression: () => get<SuppressionEntry[]>('/growth/outreach/suppression'),
  addSuppression: (body: { email: string; reason: string }) => send('/growth/outreach/suppression', 'POST', body),
  /** The address travels as one percent-encoded path segment ("+" and "/" included). */
  removeSuppression: (email: string) => send(path`/growth/outreach/suppression/${email}`, 'DELETE'),
  replies: (q: { pageSize?: number; page?: number } = {}) => get<Paged<OutreachReply>>(growthQuery('/growth/outreach/replies', q)),
  simulateReply: (body: { messageId: string; body: string }) => send('/growth/outreach/simulate-reply', 'POST', body),

  pipelineBoard: (campaignId?: string) => get<{ columns: Record<string, GrowthCompany[]> }>(growthQuery('/growth/pipeline/board', { campaignId })),
  pipelineMove: (id: string, body: { toStage: string; note?: string }) => send(path`/growth/pipeline/companies/${id}/move`, 'POST', body),
  pipelineEvents: (companyId?: string) => get<StageMove[]>(growthQuery('/growth/pipeline/events', { companyId })),

  reviewQueue: (q: { category?: string; page?: number; pageSize?: number }) =>
    get<Paged<ReviewItem> & { openByCategory: Record<string, number> }>(growthQuery('/growth/review', q)),
  resolveReview: (id: string, body: { action: 'resolve' | 'skip' | 'disqualify'; resolution?: string }) => send(path`/growth/review/${id}/resolve`, 'POST', body),
  reviewAddEmail: (id: string, body: { email: string; contactId?: string }) => send(path`/growth/review/${id}/add-email`, 'POST', body),
  reviewSuppress: (id: string) => send(path`/growth/review/${id}/suppress`, 'POST'),

  icpProfiles: () => get<IcpProfile[]>('/growth/icp'),
  createIcp: (form: Body) => send('/growth/icp', 'POST', form),
  updateIcp: (id: string, form: Body) => send(path`/growth/icp/${id}`, 'PATCH', form),
  deleteIcp: (id: string) => send(path`/growth/icp/${id}`, 'DELETE'),

  integrationStatus: () => get<Record<string, unknown>>('/growth/integrations/status'),
  aiSettings: () => get<{ keySource: string; keyHint: string | null }>('/growth/integrations/ai-settings'),
  saveAiSettings: (body: { apiKey: string }) => send('/growth/integrations/ai-settings', 'PUT', body),
  clearAiSettings: () => send('/growth/integrations/ai-settings', 'DELETE'),
  emailProvider: () => get<Record<string, unknown>>('/growth/integrations/email-provider'),
  saveEmailProvider: (body: { host: string; port: number; secure: boolean; user: string; pass: string; from: string; enabled: boolean }) =>
    send('/growth/integrations/email-provider', 'PUT', body),
  clearEmailProvider: () => send('/growth/integrations/email-provider', 'DELETE'),
  testEmailProvider: (body: { to: string }) => send('/growth/integrations/email-provider/test', 'POST', body),
  pushLead: (id: string) => send<{ disabled?: boolean }>(path`/growth/integrations/zentrova/push-lead/${id}`, 'POST'),
  createDemo: (id: string) => send(path`/growth/integrations/zentrova/create-demo/${id}`, 'POST'),
  zentrovaSyncs: () => get<Array<Record<string, unknown>>>('/growth/integrations/zentrova/sync'),
  webhooks: () => get<Array<Record<string, unknown>>>('/growth/webhooks'),
  simulateWebhook: (body: { event: string; data: { companyId: string; workspaceId?: string } }) => send('/growth/webhooks/simulate', 'POST', body),

  users: () => get<GrowthUser[]>('/growth/users'),
  me: () => get<{ user: GrowthUser }>('/growth/users/me'),
  auditLogs: (q: { action?: string; entity?: string; page?: number; pageSize?: number }) => get<Paged<Record<string, unknown>>>(growthQuery('/growth/audit', q)),
};

export type GrowthApi = typeof growthApi;
