import { isCalendarDate, LOCAL, readInstant, today, type InstantInput, type Zone } from './dates';

/**
 * Display ids that the client makes from a record (a prefix, a year and the end of the record id),
 * the names of exported files, and the small string hash that picks a colour.
 */

/**
 * The year a display id carries: a calendar date's own year, an instant's year on the viewer's clock,
 * and the current year when the record has no readable date.
 */
export function displayYear(value: InstantInput | null | undefined, zone: Zone = LOCAL, now: InstantInput = Date.now()): string {
  if (typeof value === 'string' && isCalendarDate(value)) return value.slice(0, 4);
  const at = readInstant(value);
  return today(zone, at ?? now).slice(0, 4);
}

/** The last `count` letters or digits of an id (every other character removed), upper-cased. */
export function idTail(id: string | null | undefined, count: number, options: { pad?: boolean; clean?: boolean } = {}): string {
  const source = String(id ?? '');
  const kept = options.clean === false ? source : source.replace(/[^A-Za-z0-9]/g, '');
  const tail = kept.slice(-count).toUpperCase();
  return options.pad ? tail.padStart(count, '0') : tail;
}

interface Dated {
  id: string;
  createdAt?: string | null;
}

/** "EXP-2026-AB1": expense claims; the last three letters or digits, padded with "0". */
export const expenseClaimId = (r: Dated) => `EXP-${displayYear(r.createdAt)}-${idTail(r.id, 3, { pad: true })}`;
/** "LN-2026-0X1": loans and salary advances, built like the expense claim id. */
export const loanId = (r: Dated) => `LN-${displayYear(r.createdAt)}-${idTail(r.id, 3, { pad: true })}`;
/** "REQ-2026-00A": job requisitions, built like the expense claim id. */
export const requisitionId = (r: Dated) => `REQ-${displayYear(r.createdAt)}-${idTail(r.id, 3, { pad: true })}`;
/** "TRV-2026-AB": travel requests; the last three letters or digits, not padded. */
export const travelRequestId = (r: Dated) => `TRV-${displayYear(r.createdAt)}-${idTail(r.id, 3)}`;
/** "APR-2026-7F3C": approval requests; the last four letters or digits. */
export const approvalRequestId = (r: Dated) => `APR-${displayYear(r.createdAt)}-${idTail(r.id, 4)}`;
/** "CLM-2026-9F3A": benefit claims; the last four characters of the id as they are. */
export const benefitClaimId = (r: Dated) => `CLM-${displayYear(r.createdAt)}-${idTail(r.id, 4, { clean: false })}`;
/** "ENR-7C19AB": benefit enrolments; the last six characters of the id. */
export const enrolmentId = (r: { id: string }) => `ENR-${idTail(r.id, 6, { clean: false })}`;
/** "EXP-2025-7C1" on the member's own expenses: the year of the expense date, else of the creation. */
export const ownExpenseClaimId = (r: Dated & { expenseDate?: string | null }) =>
  `EXP-${displayYear(r.expenseDate || r.createdAt)}-${idTail(r.id, 3, { clean: false })}`;

/**
 * "POL-SGN-20250314-3F2A": the transaction id of a signed policy. The date is the one written in the
 * signing time (its first ten characters), so every viewer reads the same id; "—" without a signature.
 */
export function policySignatureId(signedAt: string | null | undefined, signatureId: string | null | undefined): string {
  if (!signatureId) return '—';
  const day = String(signedAt ?? '').slice(0, 10).replaceAll('-', '');
  return `POL-SGN-${day}-${signatureId.replaceAll('-', '').slice(0, 4).toUpperCase()}`;
}

/**
 * A file name made from a label: every run of characters other than letters, digits, underscore and
 * hyphen becomes one `replacement`; path separators and dots never survive, so a label cannot name
 * another folder. An empty result becomes `fallback`.
 */
export function safeFileName(label: string | null | undefined, extension: string, options: { replacement?: '_' | '-'; lowerCase?: boolean; fallback?: string } = {}): string {
  const replacement = options.replacement ?? '_';
  let stem = String(label ?? '').replace(/[^A-Za-z0-9_-]+/g, replacement);
  if (options.lowerCase) stem = stem.toLowerCase();
  if (!stem.replaceAll(replacement, '')) stem = options.fallback ?? 'export';
  return `${stem}.${extension.replace(/^\./, '')}`;
}

/** The ×31 string hash kept to 32 bits (h = h × 31 + character code), as a signed 32-bit integer. */
export function hash31(text: string): number {
  let h = 0;
  for (let i = 0; i < text.length; i++) h = (Math.imul(h, 31) + text.charCodeAt(i)) | 0;
  return h;
}

/** One of `count` tints for a category; the empty category hashes as "general". */
export function tintIndex(category: string | null | undefined, count = 5): number {
  return Math.abs(hash31(category || 'general')) % count;
}
