// Snooze choices: a number of days from today, at 08:00 on the member's clock.
import { LOCAL, addDays, dateInZone, instantAt, type Zone } from '@zentrova-one/kit';

export const SNOOZE_CHOICES = [
  { label: 'tomorrow 8:00', days: 1 },
  { label: '+3 days', days: 3 },
  { label: 'next week', days: 7 },
] as const;

/** `days` calendar days after today, at 08:00 in `zone` (the member's local time); a clock change in between keeps 08:00. */
export function snoozeInstant(days: number, now: Date = new Date(), zone: Zone = LOCAL): string {
  const today = dateInZone(now, zone)!;
  return instantAt(addDays(today, days), '08:00', zone).toISOString();
}
