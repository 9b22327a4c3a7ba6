/** The growth engine's value sets: labels exactly as shown and the badge tone of each. */

export type GrowthTone = 'neutral' | 'blue' | 'green' | 'amber' | 'red' | 'purple' | 'gray';

export const GROWTH_STAGES = [
  ['DISCOVERED', 'Discovered', 'neutral'],
  ['QUALIFIED', 'Qualified', 'blue'],
  ['RESEARCHING', 'Researching', 'purple'],
  ['READY', 'Ready', 'blue'],
  ['CONTACTED', 'Contacted', 'amber'],
  ['REPLIED', 'Replied', 'amber'],
  ['INTERESTED', 'Interested', 'green'],
  ['DEMO', 'Demo', 'green'],
  ['TRIAL', 'Trial', 'green'],
  ['ACTIVATED', 'Activated', 'green'],
  ['CUSTOMER', 'Customer', 'green'],
  ['NOT_NOW', 'Not Now', 'amber'],
  ['NOT_INTERESTED', 'Not Interested', 'red'],
  ['DISQUALIFIED', 'Disqualified', 'red'],
] as const satisfies ReadonlyArray<readonly [string, string, GrowthTone]>;

export type GrowthStage = (typeof GROWTH_STAGES)[number][0];

/** A stage's label and tone; a stage outside the set shows its code in the neutral tone. */
export function stageOf(stage: string | null | undefined): { label: string; tone: GrowthTone } {
  const found = GROWTH_STAGES.find(([code]) => code === stage);
  return found ? { label: found[1], tone: found[2] } : { label: stage ?? '', tone: 'neutral' };
}

export const GROWTH_SIGNALS = [
  ['HIRING', 'Hiring'],
  ['EMPLOYEE_GROWTH', 'Growing team'],
  ['REMOTE_WORK', 'Remote'],
  ['HYBRID_WORK', 'Hybrid'],
  ['FUNDING', 'Recently funded'],
  ['NEW_LEADERSHIP', 'New leadership'],
  ['NEW_OFFICE', 'New office'],
  ['EXPANSION', 'Expansion'],
  ['MULTIPLE_DEPARTMENTS', 'Multiple departments'],
  ['PROJECT_COMPLEXITY', 'Complex projects'],
  ['TOOL_FRAGMENTATION', 'Tool fragmentation'],
  ['GROWING_OPERATIONS', 'Growing operations'],
  ['NEW_BUSINESS', 'New business'],
] as const;

export type SignalMark = 'fire' | 'yellow-dot' | 'green-dot' | null;

/** A signal badge: label, tone, mark and tooltip (the value, else the label). */
export function signalBadge(signal: { type: string; value?: string | null }): { label: string; tone: GrowthTone; mark: SignalMark; title: string } {
  const label = GROWTH_SIGNALS.find(([code]) => code === signal.type)?.[1] ?? lowerSpaced(signal.type);
  const [tone, mark]: [GrowthTone, SignalMark] =
    signal.type === 'HIRING' || signal.type === 'EMPLOYEE_GROWTH' || signal.type === 'FUNDING'
      ? ['red', 'fire']
      : signal.type === 'REMOTE_WORK' || signal.type === 'HYBRID_WORK'
        ? ['amber', 'yellow-dot']
        : signal.type === 'NEW_LEADERSHIP' || signal.type === 'NEW_OFFICE'
          ? ['green', 'green-dot']
          : ['neutral', null];
  return { label, tone, mark, title: signal.value || label };
}

export const REVIEW_CATEGORIES = [
  'NO_EMAIL', 'UNVERIFIED_EMPLOYEE_COUNT', 'UNCLEAR_DECISION_MAKER', 'LOW_CONFIDENCE_DATA', 'DUPLICATE_POSSIBLE', 'AI_REVIEW_REQUIRED', 'EMAIL_BOUNCED', 'PERSON_NOT_FOUND',
] as const;

export function reviewCategoryBadge(category: string): { label: string; tone: GrowthTone; dot: 'red' | 'orange' } {
  const red = category === 'NO_EMAIL' || category === 'EMAIL_BOUNCED' || category === 'DUPLICATE_POSSIBLE';
  return { label: lowerSpaced(category), tone: red ? 'red' : 'amber', dot: red ? 'red' : 'orange' };
}

const STATUS_TONES: Record<string, GrowthTone> = {
  DRAFT: 'neutral', PENDING_APPROVAL: 'amber', APPROVED: 'blue', QUEUED: 'blue', SENT: 'blue', DELIVERED: 'blue', OPENED: 'green', CLICKED: 'green', REPLIED: 'green',
  BOUNCED: 'red', FAILED: 'red', VERIFIED: 'green', UNVERIFIED: 'amber', INVALID: 'red', UNKNOWN: 'neutral', RUNNING: 'blue', COMPLETED: 'green', FAILED_RUN: 'red',
  ACTIVE: 'green', PAUSED: 'amber',
};

/** Statuses of messages, addresses, runs and campaigns: lower case with spaces; unknown values neutral. */
export function statusBadge(status: string): { label: string; tone: GrowthTone } {
  return { label: lowerSpaced(status), tone: STATUS_TONES[status] ?? 'neutral' };
}

/** The employee-count confidence badge: VERIFIED green, others amber, empty or UNKNOWN gray "unknown". */
export function confidenceBadge(confidence: string | null | undefined): { label: string; tone: GrowthTone } {
  if (!confidence || confidence === 'UNKNOWN') return { label: 'unknown', tone: 'gray' };
  return { label: confidence.toLowerCase(), tone: confidence === 'VERIFIED' ? 'green' : 'amber' };
}

export const ACTIVITY_TYPES = [
  'COMPANY_DISCOVERED', 'COMPANY_CREATED', 'AI_RESEARCH_COMPLETED', 'PROSPECT_QUALIFIED', 'CONTACT_FOUND', 'CONTACT_ADDED', 'MESSAGE_GENERATED', 'MESSAGE_APPROVED',
  'EMAIL_SENT', 'EMAIL_BOUNCED', 'REPLY_RECEIVED', 'REPLY_CLASSIFIED', 'STAGE_CHANGED', 'DEMO_BOOKED', 'WEBHOOK_RECEIVED', 'INTEGRATION_REQUEST', 'DISCOVERY_COMPLETED',
  'NOTE_ADDED', 'UNSUBSCRIBED',
] as const;

export const GROWTH_WEBHOOK_EVENTS = ['TRIAL_STARTED', 'WORKSPACE_CREATED', 'USER_ACTIVATED', 'SUBSCRIPTION_STARTED', 'CUSTOMER_CREATED'] as const;

/** The fit band of an ICP score. */
export function icpFitBand(score: number | null | undefined): { label: string; tone: GrowthTone } {
  const s = score ?? 0;
  if (s >= 90) return { label: 'High Fit', tone: 'green' };
  if (s >= 75) return { label: 'Strong Fit', tone: 'blue' };
  if (s >= 60) return { label: 'Potential', tone: 'amber' };
  return { label: 'Low Fit', tone: 'gray' };
}

/** "EMAIL_BOUNCED" → "email bounced". */
export function lowerSpaced(code: string | null | undefined): string {
  return (code ?? '').toLowerCase().replaceAll('_', ' ');
}

const INTENT_TONES: Record<string, GrowthTone> = { INTERESTED: 'green', BOOK_DEMO: 'green', NOT_INTERESTED: 'red', UNSUBSCRIBE: 'red' };

/**
 * A reply's intent: the code with spaces and, when a confidence is given, its rounded percent in
 * parentheses; "pending…" while the reply is unclassified. Interest green, refusals red, others amber.
 */
export function intentBadge(intent: string | null | undefined, confidence?: number | null): { label: string; tone: GrowthTone } {
  if (!intent) return { label: 'pending…', tone: 'neutral' };
  const percent = typeof confidence === 'number' && Number.isFinite(confidence) ? ` (${Math.round(confidence * 100)}%)` : '';
  return { label: `${intent.replaceAll('_', ' ')}${percent}`, tone: INTENT_TONES[intent] ?? 'amber' };
}
