/** Labels of recruitment values; an unknown value shows as its raw text. */

export const STAGE_LABELS: Readonly<Record<string, string>> = {
  applied: 'Applied', screening: 'Screening', shortlisted: 'Shortlisted', interview: 'Interview',
  evaluation: 'Evaluation', offer: 'Offer', hired: 'Hired', rejected: 'Rejected',
};
export const JOB_STATUS_LABELS: Readonly<Record<string, string>> = { draft: 'Draft', open: 'Open', on_hold: 'On Hold', closed: 'Closed' };
export const SESSION_STATUS_LABELS: Readonly<Record<string, string>> = { scheduled: 'Scheduled', in_progress: 'In Progress', completed: 'Completed', cancelled: 'Cancelled' };
export const RESULT_LABELS: Readonly<Record<string, string>> = { pass: 'Pass', fail: 'Fail', no_show: 'No show', cancelled: 'Cancelled' };

export const labelFrom = (labels: Readonly<Record<string, string>>, value: string | null | undefined): string =>
  value ? (labels[value] ?? value) : '';

/** Initials: the first letters of the first two words, upper-cased, or "?". */
export function initialsOf(name: string | null | undefined): string {
  const letters = (name ?? '').trim().split(/\s+/).filter(Boolean).slice(0, 2).map((w) => w[0]!.toUpperCase()).join('');
  return letters || '?';
}

/** A skill text from screening, which may name it as an object. */
export function skillText(item: unknown): string {
  if (typeof item === 'string') return item;
  if (item && typeof item === 'object') {
    const o = item as { name?: unknown; skill?: unknown; label?: unknown };
    const text = o.name ?? o.skill ?? o.label;
    return typeof text === 'string' ? text : '';
  }
  return '';
}
