import { fullName, readInstant, type InstantInput } from '@zentrova-one/kit';
import type { ProbationRecord, ProbationReview } from '../../types';

/** How the probation screens read records and shape the bodies they send. */

export const PROBATION_STATUSES = ['active', 'extended', 'confirmed', 'terminated'] as const;

export const DECISIONS: ReadonlyArray<{ value: 'confirmed' | 'extended' | 'terminated'; label: string }> = [
  { value: 'confirmed', label: 'Confirm employment' },
  { value: 'extended', label: 'Extend probation' },
  { value: 'terminated', label: 'Terminate' },
];

const DEFAULT_EXTENSION_DAYS = 30;

/** Only open records (active or extended) take decisions and review completions. */
export const isOpenProbation = (r: Pick<ProbationRecord, 'status'>): boolean => r.status === 'active' || r.status === 'extended';

/** The employee's first and last names, else the employee id. */
export const probationName = (r: ProbationRecord): string => fullName(r.employee ?? undefined) || r.employeeId;

/** The end shown on screen: the extended end once there is one. */
export const probationEnd = (r: ProbationRecord): string => r.extendedEndDate || r.endDate;

/** Reviews not completed whose due time has passed; a closed record, which takes no more reviews, has none. */
export function overdueReviews(r: ProbationRecord, now: InstantInput = Date.now()): number {
  const at = readInstant(now)?.getTime();
  if (at === undefined || !isOpenProbation(r)) return 0;
  return (r.reviews ?? []).filter((v: ProbationReview) => {
    if (v.completedAt) return false;
    const due = Date.parse(v.dueAt);
    return !Number.isNaN(due) && due < at;
  }).length;
}

/** A review's completion: the rating as a number and the comments, each left out when empty. */
export function reviewBody(rating: string, comments: string): { rating?: number; comments?: string } {
  const n = Number(rating);
  return {
    ...(rating.trim() !== '' && Number.isFinite(n) ? { rating: n } : {}),
    ...(comments.trim() !== '' ? { comments } : {}),
  };
}

/** The decision: an extension carries its days (30 unless a positive number was typed); an empty reason is left out. */
export function decisionBody(decision: string, extensionDays: string, reason: string): Record<string, unknown> {
  const n = Number(extensionDays);
  const days = extensionDays.trim() !== '' && Number.isFinite(n) && n > 0 ? Math.trunc(n) || DEFAULT_EXTENSION_DAYS : DEFAULT_EXTENSION_DAYS;
  return { decision, ...(decision === 'extended' ? { extensionDays: days } : {}), ...(reason.trim() !== '' ? { reason: reason.trim() } : {}) };
}

/** A manual start: empty fields and a duration that is not a number are left out. */
export function startBody(form: { employeeId: string; startDate: string; durationDays: string; reviewerEmployeeId: string }): Record<string, unknown> {
  const n = Number(form.durationDays);
  return {
    employeeId: form.employeeId,
    ...(form.startDate ? { startDate: form.startDate } : {}),
    ...(form.durationDays.trim() !== '' && Number.isFinite(n) ? { durationDays: n } : {}),
    ...(form.reviewerEmployeeId ? { reviewerEmployeeId: form.reviewerEmployeeId } : {}),
  };
}
