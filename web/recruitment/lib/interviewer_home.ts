/** What the interviewer's home derives: a session's timing, month-on-month change, the rating trend's curve. */

export type SessionTiming = 'cancelled' | 'ended' | 'unscheduled' | 'live' | 'upcoming';

/** Live from the start to start + duration (60 minutes when none), both ends included. */
export function sessionTiming(session: { status: string; scheduledAt?: string | null; durationMin?: number | null }, now: number): SessionTiming {
  if (session.status === 'cancelled') return 'cancelled';
  if (session.status === 'completed') return 'ended';
  const start = session.scheduledAt ? Date.parse(session.scheduledAt) : NaN;
  if (Number.isNaN(start)) return 'unscheduled';
  const end = start + (session.durationMin || 60) * 60_000;
  if (now < start) return 'upcoming';
  return now <= end ? 'live' : 'ended';
}

/** This month against the last: "↑ <n> this month" when last month had none, else the rounded percentage; null for nothing to say. */
export function monthChange(thisMonth: number, lastMonth: number): string | null {
  if (lastMonth === 0) return thisMonth > 0 ? `↑ ${thisMonth} this month` : null;
  const percent = Math.round(((thisMonth - lastMonth) / lastMonth) * 100);
  return `${percent >= 0 ? '↑' : '↓'} ${Math.abs(percent)}%`;
}

export interface TrendPoint {
  x: number;
  y: number;
}

/** The chart: month i at x = 15 + 86 i; rating 5 at y 15, 0 at y 195. */
export const trendPoint = (monthIndex: number, rating: number): TrendPoint => ({ x: 15 + monthIndex * 86, y: 195 - (rating / 5) * 180 });

/**
 * The smooth line through the months that have a rating (a gap month is skipped, the curve joins its
 * neighbours): a cubic Bézier from each point to the next, its control points the point plus
 * (next - previous) / 6 and the next minus (the one after next - the point) / 6, the ends repeating
 * themselves. A single point is a 12-wide horizontal stroke.
 */
export function trendPath(ratings: ReadonlyArray<number | null>): string {
  const points = ratings.flatMap((r, i) => (r === null ? [] : [trendPoint(i, r)]));
  if (points.length === 0) return '';
  const f = (n: number) => Number(n.toFixed(2));
  if (points.length === 1) return `M ${f(points[0]!.x - 6)} ${f(points[0]!.y)} L ${f(points[0]!.x + 6)} ${f(points[0]!.y)}`;
  let d = `M ${f(points[0]!.x)} ${f(points[0]!.y)}`;
  for (let i = 0; i < points.length - 1; i += 1) {
    const p0 = points[i - 1] ?? points[i]!;
    const p1 = points[i]!;
    const p2 = points[i + 1]!;
    const p3 = points[i + 2] ?? p2;
    const c1 = { x: p1.x + (p2.x - p0.x) / 6, y: p1.y + (p2.y - p0.y) / 6 };
    const c2 = { x: p2.x - (p3.x - p1.x) / 6, y: p2.y - (p3.y - p1.y) / 6 };
    d += ` C ${f(c1.x)} ${f(c1.y)} ${f(c2.x)} ${f(c2.y)} ${f(p2.x)} ${f(p2.y)}`;
  }
  return d;
}
