/** The records of the growth engine as the /growth family answers them. */

export interface Paged<T> {
  items: T[];
  total: number;
  page: number;
  totalPages: number;
}

export interface GrowthSignal {
  id: string;
  type: string;
  value: string | null;
  confidence: number;
  source: string | null;
  sourceUrl: string | null;
  detectedAt: string;
  expiresAt: string | null;
}

export interface NamedRef {
  id?: string;
  name: string;
}

export interface ScoreEntry {
  total: number;
  components: Record<string, { score: number; max: number }>;
}

export interface GrowthNote {
  id: string;
  body: string;
  user: NamedRef | null;
  createdAt: string;
}

export interface GrowthActivity {
  id: string;
  type: string;
  message: string;
  company?: NamedRef | null;
  user?: NamedRef | null;
  campaign?: NamedRef | null;
  createdAt: string;
}

export interface StageMove {
  id: string;
  fromStage: string;
  toStage: string;
  createdAt: string;
  source: string;
}

export type EmployeeConfidence = 'VERIFIED' | 'ESTIMATED' | 'UNKNOWN';

export interface GrowthCompany {
  id: string;
  name: string;
  normalizedName?: string;
  website: string | null;
  domain: string | null;
  industry: string | null;
  country: string | null;
  city: string | null;
  address?: string | null;
  phone?: string | null;
  rating?: number | null;
  employeeCount: number | null;
  employeeCountMin: number | null;
  employeeCountMax: number | null;
  employeeCountConfidence: EmployeeConfidence | string | null;
  employeeCountSource?: string | null;
  stage: string;
  icpScore: number | null;
  growthScore: number | null;
  signals: GrowthSignal[];
  _count?: { signals?: number };
  owner: NamedRef | null;
  ownerId: string | null;
  campaign: NamedRef | null;
  campaignId: string | null;
  icpProfile?: NamedRef | null;
  contacts?: GrowthContact[];
  messages?: OutreachMessage[];
  research?: ResearchReport[];
  scores?: ScoreEntry[];
  notes?: GrowthNote[];
  reviewRequired: boolean;
  reviewReasons?: string[];
  reviewItems?: Array<{ id: string; category: string }>;
  activities?: GrowthActivity[];
  pipelineEvents?: StageMove[];
  zentrovaSync?: { status: string; lastEvent: string | null; lastSyncAt: string | null } | null;
  source: string | null;
  sourceUrl?: string | null;
  provider?: string | null;
  providerData?: unknown;
  lastActivityAt: string | null;
  nextFollowUpAt?: string | null;
  createdAt: string;
}

export type EmailStatus = 'VERIFIED' | 'UNVERIFIED' | 'INVALID' | 'UNKNOWN';

export interface GrowthContact {
  id: string;
  name: string;
  title: string | null;
  department: string | null;
  category: string | null;
  email: string | null;
  emailStatus: EmailStatus | string;
  phone: string | null;
  linkedinUrl: string | null;
  isDecisionMaker: boolean;
  isPrimary: boolean;
  isUnsubscribed: boolean;
  confidence: number;
  source: string | null;
  createdAt: string;
  company?: { id: string; name: string; industry: string | null; city: string | null; country: string | null; stage: string; owner: NamedRef | null } | null;
  messages?: Array<{ id: string; subject: string; status: string; campaign: NamedRef | null; sentAt: string | null; createdAt: string }>;
  replies?: Array<{ id: string; receivedAt: string; intent: string | null; body: string }>;
}

export interface GrowthCampaign {
  id: string;
  name: string;
  status: 'DRAFT' | 'ACTIVE' | 'PAUSED' | 'COMPLETED' | string;
  icpProfileId: string | null;
  icpProfile?: NamedRef | null;
  country: string | null;
  cities: string[];
  industries: string[];
  employeeMin: number | null;
  employeeMax: number | null;
  keywords: string[];
  requiredSignals: string[];
  excludedIndustries: string[];
  maxDomainAgeYears: number | null;
  targetCount: number | null;
  approvalMode: 'MANUAL' | 'SEMI_AUTO' | 'AUTO' | string;
  dailySendLimit: number | null;
  objective: string | null;
  subjectTemplate: string | null;
  bodyTemplate: string | null;
  subjectTemplates: string[];
  sequenceSteps: Array<{ delayDays: number; body: string }>;
  sources: string[];
  createdAt: string;
  _count?: { companies: number };
  stats?: { companies: number; contacts: number; sent: number; replies: number; qualified: number; contacted: number };
  stageBreakdown?: Record<string, number>;
  discoveryRuns?: DiscoveryRun[];
  recentActivity?: GrowthActivity[];
}

export interface DiscoveryRun {
  id: string;
  status: 'RUNNING' | 'COMPLETED' | 'FAILED' | string;
  target: number;
  found: number;
  inserted: number;
  duplicates: number;
  filtered: number;
  qualified: number;
  pending?: { enrichment: number; research: number } | null;
  error: string | null;
  campaign: NamedRef | null;
  createdAt: string;
}

export interface ParsedDiscovery {
  summary: string;
  name: string;
  countries: string[];
  cities: string[];
  industries: string[];
  employeeMin: number | null;
  employeeMax: number | null;
  keywords: string[];
  requiredSignals: string[];
  excludedIndustries: string[];
  personas: string[];
  targetCount: number | null;
}

export interface OutreachMessage {
  id: string;
  companyId: string;
  company: { name: string; stage: string } | null;
  contact: { name: string; email: string | null } | null;
  campaign: NamedRef | null;
  subject: string;
  body: string;
  status: string;
  error: string | null;
  createdAt: string;
  sentAt: string | null;
  bouncedAt: string | null;
}

export interface OutreachReply {
  id: string;
  company: { id: string; name: string; stage: string } | null;
  contact: { name: string; email: string | null } | null;
  body: string;
  intent?: string | null;
  intentConfidence?: number | null;
  suggestedNextAction?: string | null;
  receivedAt: string;
}

export interface SuppressionEntry {
  id: string;
  email: string;
  reason: string | null;
  source: string | null;
  createdAt: string;
}

export interface ReviewItem {
  id: string;
  category: string;
  company: GrowthCompany;
}

export interface ResearchReport {
  id: string;
  kind: 'company_research' | 'sales_angle' | string;
  output: Record<string, unknown>;
  company: { id: string; name: string; icpScore: number | null; stage: string } | null;
  model: string;
  promptVersion: string;
  confidence: number;
  createdAt: string;
}

export interface AiRun {
  id: string;
  kind: string;
  model: string;
  promptVersion: string;
  tokensIn: number;
  tokensOut: number;
  costUsd: number;
  createdAt: string;
}

export interface GrowthUsage {
  ai: { totalRuns: number; tokensIn: number; tokensOut: number; costUsd: number; byKind: Array<{ kind: string; _count: number; _sum: { costUsd: number } }> };
  providerCalls: Array<{ provider: string; kind: string; date: string; count: number }>;
  emailsSent: number;
}

export interface IcpProfile {
  id: string;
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
  weights: Record<string, number>;
  createdAt: string;
  updatedAt?: string;
}

export interface GrowthUser {
  id: string;
  name: string;
  email: string;
  role: string;
  isActive: boolean;
  lastLoginAt: string | null;
}

/** The company filters of the companies screen: every value a text, empty when off. */
export interface CompanyFilters {
  q: string;
  industry: string;
  country: string;
  stage: string;
  signal: string;
  icpMin: string;
  employeeMin: string;
  employeeMax: string;
  qualified: '' | 'true' | 'false';
  reviewRequired: '' | 'true';
  sort: 'icpScore' | 'growthScore' | 'createdAt' | 'lastActivityAt' | 'name' | 'employeeCount';
  order: 'desc' | 'asc';
}

export type GrowthQuery = Record<string, string | number | boolean | null | undefined>;
