// How the e-mail screens write senders, dates, sizes and initials.

/** none → "—"; one → it; two → both; more → the first two and " +" the number of the others. */
export function sendersText(senders: readonly string[]): string {
  if (senders.length === 0) return '—';
  if (senders.length <= 2) return senders.join(', ');
  return `${senders.slice(0, 2).join(', ')} +${senders.length - 2}`;
}

/** Today → the time; this year → month and day; older → month, day and year; in the member's locale. */
export function threadDateText(iso: string, now: Date = new Date(), locale?: string): string {
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '';
  const sameDay = date.getFullYear() === now.getFullYear() && date.getMonth() === now.getMonth() && date.getDate() === now.getDate();
  if (sameDay) return date.toLocaleTimeString(locale, { hour: 'numeric', minute: '2-digit' });
  if (date.getFullYear() === now.getFullYear()) return date.toLocaleDateString(locale, { month: 'short', day: 'numeric' });
  return date.toLocaleDateString(locale, { month: 'short', day: 'numeric', year: 'numeric' });
}

/** Medium date and short time, for message cards. */
export function messageDateText(iso: string, locale?: string): string {
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleString(locale, { dateStyle: 'medium', timeStyle: 'short' });
}

/** Above 1,048,576 bytes in megabytes with one decimal, else kilobytes rounded and at least 1. */
export function attachmentSizeText(bytes: number): string {
  if (bytes > 1_048_576) return `${(bytes / 1_048_576).toFixed(1)} MB`;
  return `${Math.max(1, Math.round(bytes / 1024))} KB`;
}

/** The first letters of up to two words, upper case; "?" when there are none. */
export function senderInitials(nameOrAddress: string | null | undefined): string {
  const letters = (nameOrAddress ?? '').trim().split(/\s+/).filter(Boolean).slice(0, 2).map((w) => w[0]!.toUpperCase()).join('');
  return letters || '?';
}

/** "1 message", "3 messages". */
export const messageCountText = (count: number) => `${count} message${count > 1 ? 's' : ''}`;
