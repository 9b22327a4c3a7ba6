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

declare module '../core/store.ts' {
  interface Collections {
    growthCompanies: Collection<GrowthCompanyRecord>;
    growthContacts: Collection<GrowthContactRecord>;
  }
}

export function registerCollections(store: Store): void {
  store.add('growthCompanies', new Collection<GrowthCompanyRecord>());
  store.add('growthContacts', new Collection<GrowthContactRecord>());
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
