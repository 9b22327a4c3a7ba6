/** Campaign status as shown, progress, the timeline's range and bars, and the ideas read from an AI answer. */
import type { SocialCampaign } from '../types';

export type ShownStatus = 'active' | 'upcoming' | 'paused' | 'completed';

const DAY = 86_400_000;
const ms = (at: string | null | undefined) => (at ? Date.parse(at) : null);

/** Archived and completed read completed; a future start reads upcoming (even when paused); then paused; else active. */
export function shownStatus(c: Pick<SocialCampaign, 'status' | 'startDate'>, now: number): ShownStatus {
  if (c.status === 'archived' || c.status === 'completed') return 'completed';
  const start = ms(c.startDate);
  if (start !== null && start > now) return 'upcoming';
  if (c.status === 'paused') return 'paused';
  return 'active';
}

/** Percent of the period gone: 100 when completed; 0 without both dates; else clamped elapsed over length. */
export function campaignProgress(c: Pick<SocialCampaign, 'status' | 'startDate' | 'endDate'>, now: number): number {
  const start = ms(c.startDate);
  const end = ms(c.endDate);
  if (shownStatus(c, now) === 'completed') return 100;
  if (start === null || end === null) return 0;
  const fraction = Math.min(1, Math.max(0, (now - start) / Math.max(end - start, 1)));
  return Math.round(fraction * 100);
}

/** Days left of an active campaign with an end date (at least 0), else null. */
export function daysLeft(c: Pick<SocialCampaign, 'status' | 'startDate' | 'endDate'>, now: number): number | null {
  const end = ms(c.endDate);
  if (end === null || shownStatus(c, now) !== 'active') return null;
  return Math.max(0, Math.ceil((end - now) / DAY));
}

export const TIMELINE_COLOURS = ['#6366f1', '#f97316', '#10b981', '#8b5cf6', '#ec4899', '#06b6d4', '#f59e0b', '#ef4444'] as const;

export interface TimelineBar {
  id: string;
  left: number;
  width: number;
  start: number;
  end: number;
  colour: string;
}

export interface Timeline {
  start: number;
  span: number;
  columns: Array<{ start: number; end: number }>;
  bars: TimelineBar[];
}

/** The range around every campaign (3 days either side, at least 14 days), its week columns and each campaign's bar in percent. */
export function campaignTimeline(campaigns: readonly Pick<SocialCampaign, 'id' | 'startDate' | 'endDate'>[], now: number): Timeline {
  const starts = campaigns.map((c) => ms(c.startDate)).filter((t): t is number => t !== null);
  const ends = campaigns.map((c) => ms(c.endDate)).filter((t): t is number => t !== null);
  const start = (starts.length ? Math.min(...starts) : now) - 3 * DAY;
  const end = ends.length ? Math.max(...ends) : start + 28 * DAY;
  const span = Math.max(end + 3 * DAY, start + 14 * DAY) - start;
  const count = Math.min(8, Math.max(2, Math.ceil(span / (7 * DAY))));
  const width = span / count;
  const columns = Array.from({ length: count }, (_, i) => ({ start: start + i * width, end: start + (i + 1) * width - DAY }));
  const bars = campaigns.map((c, row) => {
    const barStart = ms(c.startDate) ?? start + 3 * DAY * row;
    const barEnd = ms(c.endDate) ?? barStart + 7 * DAY;
    const left = Math.max(0, ((barStart - start) / span) * 100);
    return {
      id: c.id, start: barStart, end: barEnd, colour: TIMELINE_COLOURS[row % TIMELINE_COLOURS.length]!,
      left, width: Math.min(100 - left, Math.max(4, ((barEnd - barStart) / span) * 100)),
    };
  });
  return { start, span, columns, bars };
}

/**
 * Idea titles from an AI answer: each line without its leading bullets, digits, dots, brackets and
 * spaces, trimmed; lines of more than 8 characters; the first three, each cut to 120 characters.
 */
export function ideasFromAnswer(text: string): string[] {
  return text
    .split(/\r?\n/)
    .map((line) => line.replace(/^[\s\-*•·\d.)(\[\]]+/, '').trim())
    .filter((line) => line.length > 8)
    .slice(0, 3)
    .map((line) => line.slice(0, 120));
}

/**
 * "1 Mar 2026"; "—" when absent. Campaign days are stored as UTC midnights and read in UTC, so a
 * campaign starts on the day that was chosen wherever it is shown.
 */
export function dayMonthYear(at: string | number | null | undefined, timeZone: 'UTC' | undefined = 'UTC'): string {
  if (at === null || at === undefined) return '—';
  return new Date(at).toLocaleDateString('en-GB', { day: 'numeric', month: 'short', year: 'numeric', timeZone });
}

/** "1 Mar", read in UTC like `dayMonthYear`. */
export function dayMonth(at: string | number | null | undefined): string {
  if (at === null || at === undefined) return '—';
  return new Date(at).toLocaleDateString('en-GB', { day: 'numeric', month: 'short', timeZone: 'UTC' });
}
