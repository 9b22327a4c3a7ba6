import { daysUntilDate, hash31, policySignatureId, withinLastDays, type Zone } from '@zentrova-one/kit';
import { policyPlainText } from './content';

export interface PolicyVersion {
  id: string;
  version: number;
  body?: string | null;
  effectiveDate?: string | null;
  createdAt?: string;
  published?: boolean;
  acknowledgementText?: string | null;
}

export interface Policy {
  id: string;
  title: string;
  category?: string | null;
  status: string;
  audience: string;
  departmentId?: string | null;
  signatureDueDate?: string | null;
  versions?: PolicyVersion[];
  createdAt?: string;
}

export interface PolicySignature {
  id: string;
  policyVersionId?: string | null;
  signedAt?: string | null;
  signerName?: string | null;
  signatureMethod?: string | null;
}

export interface PolicyAssignment {
  id: string;
  status: string;
  policy?: { id: string; title: string; category?: string | null; status?: string; versions?: PolicyVersion[] } | null;
  policyVersionId?: string | null;
  employee?: { id: string; firstName?: string; lastName?: string; employeeNumber?: string | null; workEmail?: string | null; department?: { name?: string } | null } | null;
  assignedAt?: string | null;
  dueDate?: string | null;
  originalDueDate?: string | null;
  firstViewedAt?: string | null;
  acknowledgedAt?: string | null;
  signedAt?: string | null;
  signatures?: PolicySignature[];
  lastReminderAt?: string | null;
  reminderCount?: number;
}

export type AssignmentClass = 'signed' | 'withdrawn' | 'overdue' | 'pending';

export function classOf(status: string): AssignmentClass {
  if (status === 'signed' || status === 'completed') return 'signed';
  if (status === 'revoked' || status === 'withdrawn') return 'withdrawn';
  if (status === 'overdue') return 'overdue';
  return 'pending';
}

const ASSIGNMENT_LABELS: Record<string, string> = {
  pending: 'Pending', awaiting_signature: 'Awaiting Signature', overdue: 'Overdue', signed: 'Signed', completed: 'Signed', revoked: 'Revoked', withdrawn: 'Withdrawn',
};
export const assignmentStatusLabel = (status: string): string => ASSIGNMENT_LABELS[status] ?? status;

const POLICY_LABELS: Record<string, string> = { published: 'Published', draft: 'Draft', review: 'In Review', archived: 'Archived' };
export const policyStatusLabel = (status: string): string => POLICY_LABELS[status] ?? status;

export const AUDIENCE_OPTIONS = [
  { value: 'all', label: 'All Employees' },
  { value: 'department', label: 'Department' },
  { value: 'assigned', label: 'Selected' },
] as const;

export function audienceLabel(policy: Pick<Policy, 'audience' | 'departmentId'>, departments: ReadonlyArray<{ id: string; name?: unknown }>): string {
  if (policy.audience === 'all') return 'All Employees';
  if (policy.audience === 'department') {
    const d = departments.find((x) => x.id === policy.departmentId);
    return d && typeof d.name === 'string' && d.name ? d.name : 'Department';
  }
  if (policy.audience === 'assigned') return 'Selected';
  return policy.audience;
}

export const currentVersion = (policy: Pick<Policy, 'versions'>): PolicyVersion | undefined => policy.versions?.[0];
export const versionNumber = (policy: Pick<Policy, 'versions'>): number => currentVersion(policy)?.version ?? 1;
export const versionLabel = (n: number): string => `v${n}.0`;

/** The next status of the workflow and the action's label; none for an archived policy. */
export function workflowAction(status: string): { next: string; label: string } | null {
  if (status === 'draft') return { next: 'review', label: 'Submit for review' };
  if (status === 'review') return { next: 'published', label: 'Publish' };
  if (status === 'published') return { next: 'archived', label: 'Archive' };
  return null;
}

export interface Counts {
  total: number;
  signed: number;
  overdue: number;
  pending: number;
}

/** Counts of assignments that are not withdrawn: signed, overdue, and the rest pending. */
export function countAssignments(assignments: readonly PolicyAssignment[]): Counts {
  const live = assignments.filter((a) => classOf(a.status) !== 'withdrawn');
  const signed = live.filter((a) => classOf(a.status) === 'signed').length;
  const overdue = live.filter((a) => classOf(a.status) === 'overdue').length;
  return { total: live.length, signed, overdue, pending: live.length - signed - overdue };
}

export const shareOf = (n: number, whole: number): number => (whole === 0 ? 0 : Math.round((n / whole) * 100));

/** Compliance in whole per cent, null when nothing is assigned. */
export const compliance = (c: Counts): number | null => (c.total === 0 ? null : Math.round((c.signed / c.total) * 100));

export interface Counters {
  policies: number;
  live: number;
  assignments: number;
  signed: number;
  pending: number;
  overdue: number;
  signedShare: number;
  pendingShare: number;
  overdueShare: number;
}

export function policyCounters(policies: readonly Policy[], assignments: readonly PolicyAssignment[]): Counters {
  const c = countAssignments(assignments);
  return {
    policies: policies.length,
    live: policies.filter((p) => p.status === 'published').length,
    assignments: assignments.length,
    signed: c.signed,
    pending: c.pending,
    overdue: c.overdue,
    signedShare: shareOf(c.signed, c.total),
    pendingShare: shareOf(c.pending, c.total),
    overdueShare: shareOf(c.overdue, c.total),
  };
}

export const assignmentsOf = (policyId: string, assignments: readonly PolicyAssignment[]) => assignments.filter((a) => a.policy?.id === policyId);

export type PolicyTab = 'all' | 'drafts' | 'published' | 'archived';
export const onTab = (p: Policy, tab: PolicyTab): boolean =>
  tab === 'all' || (tab === 'drafts' ? p.status === 'draft' || p.status === 'review' : p.status === tab);

export interface PolicyFilters {
  search: string;
  category: string;
  audience: string;
  status: string;
  /** Days back of the assigned date, 0 for all time. */
  assignedWithin: number;
}
export const NO_POLICY_FILTERS: PolicyFilters = { search: '', category: '', audience: '', status: '', assignedWithin: 0 };

export function filterPolicies(policies: readonly Policy[], assignments: readonly PolicyAssignment[], f: PolicyFilters, now = Date.now()): Policy[] {
  const q = f.search.trim().toLowerCase();
  return policies.filter((p) => {
    if (q && !p.title.toLowerCase().includes(q) && !(p.category ?? '').toLowerCase().includes(q)) return false;
    if (f.category && (p.category ?? '') !== f.category) return false;
    if (f.audience && p.audience !== f.audience) return false;
    if (f.status && p.status !== f.status) return false;
    if (f.assignedWithin > 0 && !assignmentsOf(p.id, assignments).some((a) => withinLastDays(a.assignedAt, f.assignedWithin, now))) return false;
    return true;
  });
}

export const categoriesOf = (policies: readonly Policy[]): string[] =>
  [...new Set(policies.map((p) => p.category ?? '').filter(Boolean))].sort((a, b) => a.localeCompare(b));

export const CATEGORY_SUGGESTIONS = ['Compliance', 'Security', 'HR', 'People', 'Finance', 'IT', 'Travel', 'Operations'];
export const categorySuggestions = (policies: readonly Policy[]): string[] =>
  [...new Set([...categoriesOf(policies), ...CATEGORY_SUGGESTIONS])].sort((a, b) => a.localeCompare(b));

export const TINTS = ['bg-sky-100 text-sky-700', 'bg-emerald-100 text-emerald-700', 'bg-amber-100 text-amber-800', 'bg-violet-100 text-violet-700', 'bg-rose-100 text-rose-700'];

/** The tint number of a category: |h| mod 5 of its 32-bit ×31 hash, the empty category as "general". */
export const categoryTint = (category: string | null | undefined): number => Math.abs(hash31(category || 'general')) % TINTS.length;

export type CategoryIcon = 'shield' | 'lock' | 'users' | 'wallet' | 'laptop' | 'plane' | 'scale' | 'file';
export function categoryIcon(category: string | null | undefined): CategoryIcon {
  const c = (category ?? '').toLowerCase();
  if (/secur|privacy|data/.test(c)) return 'lock';
  if (/complian|legal|ethic|conduct/.test(c)) return 'scale';
  if (/hr|people|leave|employee/.test(c)) return 'users';
  if (/financ|expense|pay/.test(c)) return 'wallet';
  if (/\bit\b|tech|device/.test(c)) return 'laptop';
  if (/travel/.test(c)) return 'plane';
  if (/safety|health/.test(c)) return 'shield';
  return 'file';
}

/** The first line of a body's plain text, for one-line excerpts. */
export const excerptOf = (body: string | null | undefined): string => policyPlainText(body).split('\n').find((l) => l.trim())?.trim() ?? '';

/** The detail's description: the first non-empty line cut to 90 characters, else "<category> policy". */
export function policyDescription(policy: Policy): string {
  const line = excerptOf(currentVersion(policy)?.body);
  if (!line) return `${policy.category || 'General'} policy`;
  return line.length > 90 ? `${line.slice(0, 90)}…` : line;
}

export const daysUntil = (date: string | null | undefined, zone: Zone, now = Date.now()): number | null =>
  daysUntilDate(date ? date.slice(0, 10) : null, zone, now);

export interface Deadline {
  policy: Policy;
  dueDate: string;
  pending: number;
}

/** Per policy, the earliest open due date today or later and how many open assignments share it. */
export function upcomingDeadlines(policies: readonly Policy[], assignments: readonly PolicyAssignment[], zone: Zone, now = Date.now()): Deadline[] {
  const out: Deadline[] = [];
  for (const policy of policies) {
    const open = assignmentsOf(policy.id, assignments).filter((a) => {
      const k = classOf(a.status);
      const days = daysUntil(a.dueDate, zone, now);
      return k !== 'signed' && k !== 'withdrawn' && days !== null && days >= 0;
    });
    if (open.length === 0) continue;
    const dueDate = open.map((a) => a.dueDate!.slice(0, 10)).sort()[0]!;
    out.push({ policy, dueDate, pending: open.length });
  }
  return out.sort((a, b) => a.dueDate.localeCompare(b.dueDate));
}

export interface PolicyRowFigures {
  counts: Counts;
  compliance: number | null;
}
export const figuresOf = (policy: Policy, assignments: readonly PolicyAssignment[]): PolicyRowFigures => {
  const counts = countAssignments(assignmentsOf(policy.id, assignments));
  return { counts, compliance: compliance(counts) };
};

export function policiesCsv(policies: readonly Policy[], assignments: readonly PolicyAssignment[], audience: (p: Policy) => string): string {
  const rows = policies.map((p) => {
    const { counts, compliance: c } = figuresOf(p, assignments);
    return [p.title, p.category ?? '', `v${versionNumber(p)}`, audience(p), p.status, p.signatureDueDate ?? '', counts.total, counts.signed, c === null ? '' : c];
  });
  return csvText([['Policy', 'Category', 'Version', 'Audience', 'Status', 'Due Date', 'Assigned', 'Signed', 'Compliance %'], ...rows]);
}

/** Every value in double quotes (inner quotes doubled), commas between, CRLF between rows. */
export function csvText(rows: ReadonlyArray<ReadonlyArray<string | number>>): string {
  return rows.map((r) => r.map((v) => `"${String(v).replaceAll('"', '""')}"`).join(',')).join('\r\n');
}

export const employeeName = (a: PolicyAssignment): string => [a.employee?.firstName, a.employee?.lastName].filter(Boolean).join(' ') || '—';

/** The signature that stands for an assignment: the one of its version, else the first. */
export const signatureOf = (a: PolicyAssignment): PolicySignature | undefined =>
  a.signatures?.find((s) => s.policyVersionId === a.policyVersionId) ?? a.signatures?.[0];

export function transactionId(a: PolicyAssignment): string {
  const sig = signatureOf(a);
  if (!sig) return '—';
  return policySignatureId(a.signedAt ?? sig.signedAt, sig.id);
}

const stem = (title: string) => title.replace(/[^A-Za-z0-9]+/g, '_').replace(/^_+|_+$/g, '');

/** "<title as A-Z0-9 and _>_v<n>_Signed.pdf", the version of the assignment, else the current one, else 1. */
export function signedFileName(a: PolicyAssignment): string {
  const versions = a.policy?.versions ?? [];
  const own = versions.find((v) => v.id === a.policyVersionId)?.version;
  return `${stem(a.policy?.title ?? '')}_v${own ?? versions[0]?.version ?? 1}_Signed.pdf`;
}

export function assignmentsCsv(policy: Policy, assignments: readonly PolicyAssignment[]): { name: string; text: string } {
  const rows = assignments.map((a) => [
    employeeName(a), a.employee?.employeeNumber || a.employee?.id || '', a.employee?.department?.name ?? '', a.status,
    a.assignedAt ?? '', a.dueDate ?? '', a.signedAt ?? '', classOf(a.status) === 'signed' ? transactionId(a) : '',
  ]);
  return {
    name: `${stem(policy.title)}_assignments.csv`,
    text: csvText([['Employee', 'Employee ID', 'Department', 'Status', 'Assigned', 'Due', 'Signed At', 'Transaction ID'], ...rows]),
  };
}

/** "just now", "<n> min ago", "<n> hr(s) ago", "1 day ago", "<n> days ago". */
export function reminderAge(iso: string | null | undefined, now = Date.now()): string {
  if (!iso) return '—';
  const minutes = Math.floor((now - Date.parse(iso)) / 60_000);
  if (!Number.isFinite(minutes)) return '—';
  if (minutes < 1) return 'just now';
  if (minutes < 60) return `${minutes} min ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours} ${hours === 1 ? 'hr' : 'hrs'} ago`;
  const days = Math.floor(hours / 24);
  return days === 1 ? '1 day ago' : `${days} days ago`;
}

export function fileSize(bytes: number): string {
  if (bytes >= 1_048_576) return `${(bytes / 1_048_576).toFixed(1)} MB`;
  if (bytes >= 1024) return `${Math.round(bytes / 1024)} KB`;
  return `${bytes} B`;
}

export interface AuditEntry {
  at: string;
  text: string;
}

export function auditLog(assignments: readonly PolicyAssignment[]): AuditEntry[] {
  const out: AuditEntry[] = [];
  for (const a of assignments) {
    const name = employeeName(a);
    if (a.assignedAt) out.push({ at: a.assignedAt, text: `${name} was assigned the policy` });
    if (a.firstViewedAt) out.push({ at: a.firstViewedAt, text: `${name} opened the policy` });
    if (a.acknowledgedAt && classOf(a.status) !== 'signed') out.push({ at: a.acknowledgedAt, text: `${name} acknowledged the policy` });
    if (a.signedAt) out.push({ at: a.signedAt, text: `${name} signed the policy` });
    if (a.lastReminderAt) out.push({ at: a.lastReminderAt, text: `Reminder sent to ${name}` });
  }
  return out.sort((x, y) => (x.at < y.at ? 1 : x.at > y.at ? -1 : 0)).slice(0, 30);
}

/** The detail's ring: signed, pending and overdue over every assignment, withdrawn ones in the whole. */
export function detailRing(assignments: readonly PolicyAssignment[]): Counts & { all: number; percent: number } {
  const c = countAssignments(assignments);
  return { ...c, all: assignments.length, percent: shareOf(c.signed, assignments.length) };
}

export const isOpen = (a: PolicyAssignment): boolean => {
  const k = classOf(a.status);
  return k !== 'signed' && k !== 'withdrawn';
};

/** Which can "Publish & Assign": a title, category, due date and a valid audience. */
export function canPublish(form: { title: string; category: string; dueDate: string; audience: string; departmentId: string; employeeIds: readonly string[] }): boolean {
  if (!form.title.trim() || !form.category.trim() || !form.dueDate) return false;
  if (form.audience === 'department' && !form.departmentId) return false;
  if (form.audience === 'assigned' && form.employeeIds.length === 0) return false;
  return true;
}

/** A create body: trimmed texts, blank ones left out. */
export function createBody(form: { title: string; category: string; body: string; acknowledgementText: string; audience: string; departmentId: string; effectiveDate: string; dueDate: string }): Record<string, string> {
  const out: Record<string, string> = {};
  const put = (key: string, value: string) => {
    const v = value.trim();
    if (v) out[key] = v;
  };
  put('title', form.title);
  put('category', form.category);
  if (form.body.trim()) out.body = form.body;
  put('acknowledgementText', form.acknowledgementText);
  out.audience = form.audience;
  if (form.audience === 'department') put('departmentId', form.departmentId);
  put('effectiveDate', form.effectiveDate);
  put('signatureDueDate', form.dueDate);
  return out;
}
