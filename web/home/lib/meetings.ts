import type { Meeting } from '../types';
import { localDay } from './greeting';

const startOf = (m: Meeting) => m.scheduledAt ?? m.startedAt ?? null;

/** Live meetings and those scheduled from today on that have not ended, earliest first. */
export function upcomingMeetings(meetings: readonly Meeting[], now = new Date()): Meeting[] {
  const today = localDay(now);
  return meetings
    .filter((m) => m.status !== 'ended' && m.status !== 'cancelled')
    .filter((m) => m.status === 'started' || (m.scheduledAt && localDay(new Date(m.scheduledAt)) >= today))
    .sort((a, b) => (startOf(a) ?? '').localeCompare(startOf(b) ?? ''));
}

export const clockTime = (time: string) => new Date(time).toLocaleTimeString('en-GB', { hour: '2-digit', minute: '2-digit' });

/** "10:00 – 10:30" from the start and the duration. */
export function meetingTimeRange(m: Meeting): string {
  const start = startOf(m);
  if (!start) return '';
  const end = new Date(new Date(start).getTime() + (m.durationMinutes ?? 30) * 60_000).toISOString();
  return `${clockTime(start)} – ${clockTime(end)}`;
}
