import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

/** The fourteen pipeline stages, in order. */
export const GROWTH_STAGES = [
  'DISCOVERED', 'QUALIFIED', 'RESEARCHING', 'READY', 'CONTACTED', 'REPLIED', 'INTERESTED', 'DEMO', 'TRIAL', 'ACTIVATED', 'CUSTOMER', 'NOT_NOW', 'NOT_INTERESTED', 'DISQUALIFIED',
] as const;
export type GrowthStage = (typeof GROWTH_STAGES)[number];
export const isStage = (value: unknown): value is GrowthStage => typeof value === 'string' && (GROWTH_STAGES as readonly string[]).includes(value);

export const GROWTH_SIGNALS = [
  'HIRING', 'EMPLOYEE_GROWTH', 'REMOTE_WORK', 'HYBRID_WORK', 'FUNDING', 'NEW_LEADERSHIP', 'NEW_OFFICE', 'EXPANSION', 'MULTIPLE_DEPARTMENTS',
  'PROJECT_COMPLEXITY', 'TOOL_FRAGMENTATION', 'GROWING_OPERATIONS', 'NEW_BUSINESS',
] as const;

export interface GrowthSignal {
  id: string;
  type: string;
  value: string;
  confidence: number;
  source: string;
  sourceUrl: string | null;
  detectedAt: string;
  expiresAt: string | null;
}

export interface GrowthNote {
  id: string;
  body: string;
  userId: string | null;
  createdAt: string;
}

export interface GrowthActivityEntry {
  id: string;
  type: string;
  message: string;
  userId: string | null;
  createdAt: string;
}

export interface StageMove {
  id: string;
  fromStage: string;
  toStage: string;
  note: string | null;
  source: string;
  createdAt: string;
}

/** One prospect company of one organisation; notes, activity and stage moves live on it. */
export interface GrowthCompanyRecord {
  id: string;
  organisationId: string;
  name: string;
  normalizedName: string;
  website: string | null;
  domain: string | null;
  industry: string | null;
  country: string | null;
  city: string | null;
  address: string | null;
  phone: string | null;
  rating: number | null;
  employeeCount: number | null;
  employeeCountMin: number | null;
  employeeCountMax: number | null;
  employeeCountConfidence: 'VERIFIED' | 'ESTIMATED' | 'UNKNOWN';
  employeeCountSource: string | null;
  stage: GrowthStage;
  icpScore: number | null;
  growthScore: number | null;
  qualified: boolean;
  signals: GrowthSignal[];
  ownerId: string | null;
  campaignId: string | null;
  scores: Array<{ total: number; components: Record<string, { score: number; max: number }>; createdAt: string }>;
  notes: GrowthNote[];
  reviewRequired: boolean;
  reviewReasons: string[];
  reviewItems: Array<{ id: string; category: string }>;
  activities: GrowthActivityEntry[];
  pipelineEvents: StageMove[];
  source: string | null;
  sourceUrl: string | null;
  provider: string | null;
  providerData: unknown;
  lastActivityAt: string | null;
  nextFollowUpAt: string | null;
  createdAt: string;
}

export interface GrowthContactRecord {
  id: string;
  organisationId: string;
  companyId: string;
  name: string;
  title: string | null;
  department: string | null;
  category: string | null;
  email: string | null;
  emailStatus: 'VERIFIED' | 'UNVERIFIED' | 'INVALID' | 'UNKNOWN';
  phone: string | null;
  linkedinUrl: string | null;
  isDecisionMaker: boolean;
  isPrimary: boolean;
  isUnsubscribed: boolean;
  confidence: number;
  source: string;
  createdAt: string;
}

/** The eight parts of the fit score, in the order the editor shows them. */
export const ICP_WEIGHT_NAMES = ['employeeFit', 'industryFit', 'hiring', 'remoteOrHybrid', 'multipleDepartments', 'growth', 'decisionMaker', 'toolFragmentation'] as const;
export type IcpWeightName = (typeof ICP_WEIGHT_NAMES)[number];
export const DEFAULT_ICP_WEIGHTS: Record<IcpWeightName, number> = {
  employeeFit: 25, industryFit: 15, hiring: 15, remoteOrHybrid: 10, multipleDepartments: 10, growth: 10, decisionMaker: 5, toolFragmentation: 10,
};

/** An ideal customer profile; exactly one per organisation is the default. */
export interface IcpProfileRecord {
  id: string;
  organisationId: string;
  name: string;
  description: string | null;
  isDefault: boolean;
  countries: string[];
  cities: string[];
  industries: string[];
  excludedIndustries: string[];
  personas: string[];
  requiredSignals: string[];
  keywords: string[];
  employeeMin: number | null;
  employeeMax: number | null;
  maxDomainAgeYears: number | null;
  scoreThreshold: number;
  /** Only the weights the profile sets; the defaults stand for the others. */
  weights: Partial<Record<IcpWeightName, number>>;
  createdAt: string;
  updatedAt: string;
}

export const CAMPAIGN_STATUSES = ['DRAFT', 'ACTIVE', 'PAUSED', 'COMPLETED'] as const;
export const APPROVAL_MODES = ['MANUAL', 'SEMI_AUTO', 'AUTO'] as const;

export interface CampaignRecord {
  id: string;
  organisationId: string;
  name: string;
  status: (typeof CAMPAIGN_STATUSES)[number];
  icpProfileId: string | null;
  country: string | null;
  cities: string[];
  industries: string[];
  employeeMin: number | null;
  employeeMax: number | null;
  keywords: string[];
  requiredSignals: string[];
  excludedIndustries: string[];
  maxDomainAgeYears: number | null;
  targetCount: number;
  approvalMode: (typeof APPROVAL_MODES)[number];
  dailySendLimit: number;
  objective: string | null;
  subjectTemplate: string | null;
  bodyTemplate: string | null;
  subjectTemplates: string[];
  sequenceSteps: Array<{ delayDays: number; body: string }>;
  sources: string[];
  createdBy: string;
  createdAt: string;
}

export interface DiscoveryRunRecord {
  id: string;
  organisationId: string;
  campaignId: string | null;
  status: 'RUNNING' | 'COMPLETED' | 'FAILED';
  target: number;
  found: number;
  inserted: number;
  duplicates: number;
  filtered: number;
  qualified: number;
  error: string | null;
  createdAt: string;
}

export const MESSAGE_STATUSES = ['DRAFT', 'PENDING_APPROVAL', 'APPROVED', 'QUEUED', 'SENT', 'DELIVERED', 'OPENED', 'REPLIED', 'BOUNCED', 'FAILED'] as const;

/** One outreach e-mail to one contact of one company. */
export interface OutreachMessageRecord {
  id: string;
  organisationId: string;
  companyId: string;
  contactId: string | null;
  campaignId: string | null;
  subject: string;
  body: string;
  status: (typeof MESSAGE_STATUSES)[number];
  error: string | null;
  /** When a queued message goes out (the outbox spaces a campaign's messages 15 s apart). */
  dueAt: string | null;
  sentAt: string | null;
  createdAt: string;
}

/** An address the engine never writes to. */
export interface SuppressionRecord {
  id: string;
  organisationId: string;
  email: string;
  reason: string | null;
  source: string | null;
  createdAt: string;
}

/** A reply to an outreach e-mail; intent stays null until the reply is classified. */
export interface OutreachReplyRecord {
  id: string;
  organisationId: string;
  messageId: string;
  companyId: string;
  contactId: string | null;
  body: string;
  intent: string | null;
  intentConfidence: number | null;
  suggestedNextAction: string | null;
  receivedAt: string;
}

declare module '../core/store.ts' {
  interface Collections {
    growthCompanies: Collection<GrowthCompanyRecord>;
    growthContacts: Collection<GrowthContactRecord>;
    growthIcpProfiles: Collection<IcpProfileRecord>;
    growthCampaigns: Collection<CampaignRecord>;
    growthDiscoveryRuns: Collection<DiscoveryRunRecord>;
    growthMessages: Collection<OutreachMessageRecord>;
    growthSuppression: Collection<SuppressionRecord>;
    growthReplies: Collection<OutreachReplyRecord>;
  }
}

export function registerCollections(store: Store): void {
  store.add('growthCompanies', new Collection<GrowthCompanyRecord>());
  store.add('growthContacts', new Collection<GrowthContactRecord>());
  store.add('growthIcpProfiles', new Collection<IcpProfileRecord>());
  store.add('growthCampaigns', new Collection<CampaignRecord>());
  store.add('growthDiscoveryRuns', new Collection<DiscoveryRunRecord>());
  store.add('growthMessages', new Collection<OutreachMessageRecord>());
  store.add('growthSuppression', new Collection<SuppressionRecord>());
  store.add('growthReplies', new Collection<OutreachReplyRecord>());
}

/** The de-duplication key of a company name: lower case, letters and digits only, legal suffixes dropped. */
export function normalizeName(name: string): string {
  return name
    .toLowerCase()
    .replace(/\b(private|pvt|limited|ltd|llp|inc|llc|gmbh|co)\b\.?/g, '')
    .replace(/[^a-z0-9]+/g, '');
}

/** The bare domain of a site address ("https://www.acme.in/about" → "acme.in"), or null. */
export function domainOf(website: string | null): string | null {
  if (!website) return null;
  try {
    return new URL(website).hostname.replace(/^www\./, '') || null;
  } catch {
    return null;
  }
}
