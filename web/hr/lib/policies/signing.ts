import type { Zone } from '@zentrova-one/kit';
import { daysUntil, type PolicyAssignment, type PolicyVersion } from './admin';
import { policyPlainText } from './content';

/** An employee's policy assignments as the signing screen reads them. */

export const isDone = (a: PolicyAssignment): boolean => a.status === 'signed' || a.status === 'completed';

export const isActionable = (a: PolicyAssignment): boolean =>
  !isDone(a) && a.policy?.status !== 'archived' && a.status !== 'revoked' && a.status !== 'withdrawn';

/** Whole days until the due date in the organisation's day; null without a date. */
export const daysLeft = (a: PolicyAssignment, zone: Zone, now = Date.now()): number | null => daysUntil(a.dueDate, zone, now);

/** A missing date never counts as overdue. */
export const isOverdue = (a: PolicyAssignment, zone: Zone, now = Date.now()): boolean => {
  const d = daysLeft(a, zone, now);
  return isActionable(a) && d !== null && d < 0;
};

export const isPendingSignature = (a: PolicyAssignment): boolean =>
  isActionable(a) && (Boolean(a.firstViewedAt) || Boolean(a.acknowledgedAt) || a.status === 'awaiting_signature');

export function signingStatusLabel(a: PolicyAssignment, zone: Zone, now = Date.now()): string {
  if (isDone(a)) return 'Signed';
  if (isOverdue(a, zone, now)) return 'Overdue';
  if (a.status === 'revoked') return 'Revoked';
  if (a.status === 'withdrawn' || a.policy?.status === 'archived') return 'Withdrawn';
  if (a.acknowledgedAt || a.status === 'awaiting_signature') return 'Pending Signature';
  if (a.firstViewedAt) return 'Viewed';
  return 'Action Required';
}

/** The version an assignment holds, when its policy lists it. */
export const assignedVersion = (a: PolicyAssignment): PolicyVersion | undefined => a.policy?.versions?.find((v) => v.id === a.policyVersionId);

/** Only assignments of the member's own record whose version is published are shown. */
export const ownPublished = (assignments: readonly PolicyAssignment[], employeeId: string | null | undefined): PolicyAssignment[] =>
  employeeId ? assignments.filter((a) => a.employee?.id === employeeId && assignedVersion(a)?.published === true) : [];

export type SigningSection = 'all' | 'action' | 'pending' | 'done' | 'overdue';
export const SECTIONS: ReadonlyArray<readonly [SigningSection, string]> = [
  ['all', 'All Policies'], ['action', 'Action Required'], ['pending', 'Pending Signature'], ['done', 'Signed & Completed'], ['overdue', 'Overdue'],
];

export function inSection(a: PolicyAssignment, section: SigningSection, zone: Zone, now = Date.now()): boolean {
  switch (section) {
    case 'all': return true;
    case 'action': return isActionable(a);
    case 'pending': return isPendingSignature(a);
    case 'done': return isDone(a);
    case 'overdue': return isOverdue(a, zone, now);
  }
}

const dueKey = (a: PolicyAssignment) => (a.dueDate ? a.dueDate.slice(0, 10) : '\uffff');

/** The actionable assignment with the earliest due date (missing dates last) and how many are actionable. */
export function bannerOf(assignments: readonly PolicyAssignment[]): { first: PolicyAssignment; count: number } | null {
  const open = assignments.filter(isActionable);
  if (open.length === 0) return null;
  const first = [...open].sort((x, y) => dueKey(x).localeCompare(dueKey(y)))[0]!;
  return { first, count: open.length };
}

export const bannerTitle = (n: number): string => (n === 1 ? 'Action Required: 1 policy awaits your signature' : `Action Required: ${n} policies await your signature`);

export const categoryOf = (a: PolicyAssignment): string => a.policy?.category || 'General';

export const signingCategories = (assignments: readonly PolicyAssignment[]): string[] => [...new Set(assignments.map(categoryOf))].sort((x, y) => x.localeCompare(y));

export interface SigningFilters {
  search: string;
  category: string;
  nearestFirst: boolean;
}

export function filterSigning(assignments: readonly PolicyAssignment[], f: SigningFilters): PolicyAssignment[] {
  const q = f.search.trim().toLowerCase();
  const out = assignments.filter((a) => (!q || `${a.policy?.title ?? ''} ${a.policy?.category ?? ''}`.toLowerCase().includes(q)) && (!f.category || categoryOf(a) === f.category));
  return out.sort(f.nearestFirst ? (x, y) => dueKey(x).localeCompare(dueKey(y)) : (x, y) => String(y.assignedAt ?? '').localeCompare(String(x.assignedAt ?? '')));
}

/** The first non-empty line of the assigned version's body as plain text. */
export const firstLine = (a: PolicyAssignment): string => policyPlainText(assignedVersion(a)?.body).split('\n').find((l) => l.trim())?.trim() ?? '';

export const versionText = (a: PolicyAssignment): string => `v${assignedVersion(a)?.version ?? '—'}`;

/** The Days Remaining cell, with whether it takes the warning colour. */
export function daysRemaining(a: PolicyAssignment, zone: Zone, now = Date.now()): { text: string; warn: boolean } {
  if (!isActionable(a)) return { text: '—', warn: false };
  const d = daysLeft(a, zone, now);
  if (d === null) return { text: 'Not set', warn: false };
  if (d < 0) return { text: 'Overdue', warn: true };
  if (d === 0) return { text: 'Due today', warn: true };
  return { text: `${d} days`, warn: d <= 5 };
}

/** The detail's deadline line for an assignment not yet done. */
export function deadlineLine(a: PolicyAssignment, zone: Zone, now = Date.now()): string {
  const d = daysLeft(a, zone, now);
  if (d === null) return 'HR must set a signature deadline';
  if (d < 0) return `${-d} days overdue`;
  if (d === 0) return 'Signature due today';
  return `${d} days remaining`;
}

export const actionLabel = (a: PolicyAssignment): string => (isDone(a) ? 'View Signed Document' : a.firstViewedAt ? 'Continue Signing' : 'Review & Sign');

export function acknowledgementText(a: PolicyAssignment): string {
  const v = assignedVersion(a);
  const own = v?.acknowledgementText?.trim();
  return own || `I have read, understood and agree to comply with ${a.policy?.title ?? 'this policy'} (v${v?.version ?? '—'}).`;
}

export const documentFileName = (a: PolicyAssignment): string => (isDone(a) ? `signed-company-policy-${a.id}.pdf` : `company-policy-${a.id}.pdf`);

/** A date-only value read at noon UTC so that no time zone moves the day. */
export const calendarDay = (value: string | null | undefined, locale?: string): string =>
  value ? new Intl.DateTimeFormat(locale, { day: '2-digit', month: 'short', year: 'numeric', timeZone: 'UTC' }).format(new Date(`${value.slice(0, 10)}T12:00:00Z`)) : '—';

export type SignatureMethod = 'draw' | 'type' | 'upload';
export interface SignatureValue {
  method: SignatureMethod;
  signerName: string;
  file: File | null;
}

/** Whether Sign & Submit may be pressed. */
export function canSign(a: PolicyAssignment, s: { busy: boolean; ticked: boolean; signature: SignatureValue; allPagesDrawn: boolean }): boolean {
  return !s.busy && s.ticked && s.signature.signerName.trim() !== '' && (s.signature.method === 'type' || s.signature.file !== null)
    && s.allPagesDrawn && Boolean(a.dueDate) && isActionable(a);
}

export const SCAN_TEXT = {
  failed: 'The signature image did not pass security checks. Please choose another image.',
  unclean: 'A clean malware scan is required for image signatures. You can use a typed signature instead.',
  waiting: 'The signature is still being scanned. Please wait and try Sign & Submit again.',
} as const;

/** What one read of the uploaded signature file decides: go on, stop with a text, or read again. */
export function scanVerdict(file: { status?: string; metadata?: { scan?: { status?: string } } | null }): 'clean' | 'again' | { stop: string } {
  if (file.status === 'quarantined' || file.status === 'failed') return { stop: SCAN_TEXT.failed };
  if (file.status === 'processed') return file.metadata?.scan?.status === 'clean' ? 'clean' : { stop: SCAN_TEXT.unclean };
  return 'again';
}

/** The PDF page scale: fit to the container times the zoom, capped so no canvas passes 16 million pixels. */
export function pageScale(containerWidth: number, pageWidth: number, pageHeight: number, zoom: number, devicePixelRatio: number): { scale: number; ratio: number } {
  const ratio = Math.min(devicePixelRatio || 1, 2);
  const fit = Math.max(0.1, (containerWidth - 48) / pageWidth) * zoom;
  const cap = Math.sqrt(16_000_000 / (pageWidth * pageHeight)) / ratio;
  return { scale: Math.min(fit, cap), ratio };
}

/** The current page: the last whose top lies within 32 pixels below the scroll position. */
export function currentPageAt(tops: readonly number[], scrollTop: number): number {
  let page = 1;
  tops.forEach((top, i) => {
    if (top <= scrollTop + 32) page = i + 1;
  });
  return page;
}

export const ZOOM = { step: 0.25, min: 0.5, max: 2.5 } as const;
