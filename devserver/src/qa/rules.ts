/** The tracker's rules of substance: who holds which QA role and keys, the workflow, what clients see, duplicate scores and SLA flags. */
import type { RoleCategory } from '../organisations/roles.ts';
import type { Bug } from './records.ts';

export const CAPABILITIES = ['QA_LEAD', 'QA_ENGINEER', 'DEVELOPER', 'EXTERNAL_REPORTER'] as const;
export type Capability = (typeof CAPABILITIES)[number];

const LEAD_KEYS = [
  'qa.access', 'qa.view', 'qa.create', 'qa.edit', 'qa.delete', 'qa.assign', 'qa.change_status', 'qa.change_priority', 'qa.change_severity',
  'qa.manage_visibility', 'qa.manage_project_settings', 'qa.ai_use',
];

/** The QA permission keys each role holds in a project. */
export const CAPABILITY_PERMISSIONS: Record<Capability, readonly string[]> = {
  QA_LEAD: LEAD_KEYS,
  QA_ENGINEER: ['qa.access', 'qa.view', 'qa.create', 'qa.edit', 'qa.assign', 'qa.change_status', 'qa.change_priority', 'qa.change_severity', 'qa.manage_visibility', 'qa.ai_use'],
  DEVELOPER: ['qa.access', 'qa.view', 'qa.create', 'qa.edit', 'qa.change_status', 'qa.ai_use'],
  EXTERNAL_REPORTER: ['qa.access', 'qa.view', 'qa.create'],
};

/** Keys of someone who sees the project without belonging to it. */
export const VIEWER_PERMISSIONS: readonly string[] = ['qa.access', 'qa.view'];

/**
 * The caller's QA role in a project: its lead and the organisation's administrators lead QA,
 * managers on it test, members develop, external collaborators on it report. Anyone else who
 * sees the project only reads.
 */
export function capabilityOf(input: { isOwner: boolean; isMember: boolean; category: RoleCategory }): Capability | null {
  if (input.category === 'external' || input.category === 'guest' || input.category === 'candidate') return input.isMember && input.category === 'external' ? 'EXTERNAL_REPORTER' : null;
  if (input.isOwner || input.category === 'administrative') return 'QA_LEAD';
  if (!input.isMember) return null;
  return input.category === 'managerial' ? 'QA_ENGINEER' : 'DEVELOPER';
}

export const isExternal = (capability: string | null): boolean => !!capability && capability.startsWith('EXTERNAL_');

export const STATUSES: ReadonlyArray<{ key: string; label: string }> = [
  { key: 'new', label: 'New' },
  { key: 'triaged', label: 'Triaged' },
  { key: 'assigned', label: 'Assigned' },
  { key: 'in_progress', label: 'In Progress' },
  { key: 'fix_ready', label: 'Fix Ready' },
  { key: 'ready_for_testing', label: 'Ready for Testing' },
  { key: 'testing', label: 'Testing' },
  { key: 'reopened', label: 'Reopened' },
  { key: 'blocked', label: 'Blocked' },
  { key: 'verified', label: 'Verified' },
  { key: 'resolved', label: 'Resolved' },
  { key: 'closed', label: 'Closed' },
  { key: 'duplicate', label: 'Duplicate' },
  { key: 'wont_fix', label: "Won't Fix" },
  { key: 'cannot_reproduce', label: 'Cannot Reproduce' },
];
export const OPEN_STATUSES = new Set(STATUSES.slice(0, 9).map((s) => s.key));

export interface Transition {
  from: string;
  to: string;
  roles: Capability[];
  actors?: Array<'reporter' | 'assignee'>;
}

const TESTERS: Capability[] = ['QA_LEAD', 'QA_ENGINEER'];
const EVERYONE_INTERNAL: Capability[] = ['QA_LEAD', 'QA_ENGINEER', 'DEVELOPER'];
const t = (from: string, to: string[], roles: Capability[], actors?: Transition['actors']): Transition[] => to.map((target) => ({ from, to: target, roles, ...(actors ? { actors } : {}) }));

/** Every project's workflow: testers triage and verify, developers (and the assignee) fix, the reporter may close or reopen. */
export const TRANSITIONS: readonly Transition[] = [
  ...t('new', ['triaged', 'assigned', 'duplicate', 'wont_fix', 'cannot_reproduce'], TESTERS),
  ...t('triaged', ['assigned', 'duplicate', 'wont_fix', 'cannot_reproduce'], TESTERS),
  ...t('assigned', ['in_progress', 'blocked'], EVERYONE_INTERNAL, ['assignee']),
  ...t('in_progress', ['fix_ready', 'blocked'], EVERYONE_INTERNAL, ['assignee']),
  ...t('blocked', ['in_progress'], EVERYONE_INTERNAL, ['assignee']),
  ...t('fix_ready', ['ready_for_testing'], EVERYONE_INTERNAL, ['assignee']),
  ...t('ready_for_testing', ['testing'], TESTERS),
  ...t('testing', ['verified', 'reopened'], TESTERS),
  ...t('verified', ['resolved', 'closed'], TESTERS),
  ...t('resolved', ['closed', 'reopened'], TESTERS, ['reporter']),
  ...t('closed', ['reopened'], TESTERS, ['reporter']),
  ...t('reopened', ['assigned', 'in_progress'], EVERYONE_INTERNAL, ['assignee']),
  ...t('duplicate', ['reopened'], TESTERS),
  ...t('wont_fix', ['reopened'], TESTERS),
  ...t('cannot_reproduce', ['reopened'], TESTERS, ['reporter']),
];

/** Whether the caller may move the bug to `to`: by role, or as the reporter or assignee the transition names; never as an external user. */
export function transitionAllowed(bug: Pick<Bug, 'status' | 'reporterId' | 'assigneeId'>, to: string, capability: Capability | null, userId: string): boolean {
  if (!capability || isExternal(capability)) return false;
  return TRANSITIONS.some((tr) => tr.from === bug.status && tr.to === to && (
    tr.roles.includes(capability) || (tr.actors?.includes('reporter') && bug.reporterId === userId) || (tr.actors?.includes('assignee') && bug.assigneeId === userId)));
}

/** What the client's people read as the state of their bug. */
export function externalStatusOf(status: string): string {
  if (status === 'new' || status === 'triaged') return 'Received';
  if (status === 'ready_for_testing' || status === 'testing') return 'In review';
  if (status === 'verified' || status === 'resolved' || status === 'closed') return 'Resolved';
  if (status === 'duplicate') return 'Duplicate';
  if (status === 'wont_fix') return "Won't fix";
  if (status === 'cannot_reproduce') return 'Cannot reproduce';
  return 'In progress';
}

/** Hours to the first answer and days to the fix, by severity. */
const SLA: Record<string, { responseHours: number; resolutionDays: number }> = {
  blocker: { responseHours: 4, resolutionDays: 1 },
  critical: { responseHours: 8, resolutionDays: 3 },
  major: { responseHours: 24, resolutionDays: 7 },
  minor: { responseHours: 72, resolutionDays: 14 },
  trivial: { responseHours: 168, resolutionDays: 30 },
};

export function slaFlags(bug: Pick<Bug, 'severity' | 'status' | 'createdAt'>, now: number): { slaResponseBreached: boolean; slaResolutionBreached: boolean } {
  const sla = SLA[bug.severity] ?? SLA.major!;
  const age = now - Date.parse(bug.createdAt);
  const open = OPEN_STATUSES.has(bug.status);
  return { slaResponseBreached: bug.status === 'new' && age > sla.responseHours * 3_600_000, slaResolutionBreached: open && age > sla.resolutionDays * 86_400_000 };
}

/** Words of a title as compared: lower case, letters and digits only. */
const bigrams = (text: string): Map<string, number> => {
  const clean = ` ${text.toLowerCase().replace(/[^\p{L}\p{N}]+/gu, ' ').trim()} `;
  const grams = new Map<string, number>();
  for (let i = 0; i < clean.length - 1; i++) {
    const gram = clean.slice(i, i + 2);
    grams.set(gram, (grams.get(gram) ?? 0) + 1);
  }
  return grams;
};

/** How alike two titles read, 0 to 1 (the Dice coefficient of their letter pairs). */
export function titleSimilarity(a: string, b: string): number {
  const x = bigrams(a);
  const y = bigrams(b);
  let total = 0;
  let shared = 0;
  for (const n of x.values()) total += n;
  for (const [gram, n] of y) {
    total += n;
    shared += Math.min(n, x.get(gram) ?? 0);
  }
  return total === 0 ? 0 : (2 * shared) / total;
}

export const DUPLICATE_THRESHOLD = 0.45;
export const DUPLICATE_LIMIT = 5;

/** The prefix of a project's bug keys: the initials of its name, "QA" when it has none. */
export function keyPrefix(projectName: string): string {
  const initials = projectName.split(/\s+/).map((word) => word.replace(/[^A-Za-z]/g, '')[0] ?? '').join('').toUpperCase().slice(0, 4);
  return initials.length >= 2 ? initials : `${initials}QA`.slice(0, 4);
}

export const BUG_KEY_PATTERN = /^[A-Z]{1,4}-\d{1,9}$/;
