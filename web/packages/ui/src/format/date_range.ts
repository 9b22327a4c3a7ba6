const DAY_MS = 86400000;

const RANGE_DAYS: Readonly<Record<string, number>> = { '7d': 7, '30d': 30, '90d': 90 };

/** Whether `date` falls within the last 7, 30 or 90 days ("all", no range or an unknown one: always). */
export function isWithinDateRange(
  date: string | number | Date | null | undefined,
  range: string | null | undefined,
  now: number = Date.now(),
): boolean {
  if (!range || range === 'all') return true;
  if (date === null || date === undefined || date === '') return false;
  const days = Object.hasOwn(RANGE_DAYS, range) ? RANGE_DAYS[range] : undefined;
  if (days === undefined) return true;
  const time = new Date(date).getTime();
  if (Number.isNaN(time)) return false;
  return time >= now - days * DAY_MS;
}
