import { useMemo } from 'react';
import type { PaletteEntry, SearchFindings, SearchSource, ServerResultKinds } from '../../app/manifest';
import { canAccessView } from '../../app/navigation';
import type { Meeting } from '../api';
import { meetingViewOf } from '../lib/meeting_rules';
import { useMeetings } from '../queries';

let meetingTimeFormat: Intl.DateTimeFormat | undefined;

/** Short month, day, hour and minute of a scheduled meeting (one formatter made on first use: making one per entry is slow). */
export function meetingTime(date: Date): string {
  meetingTimeFormat ??= new Intl.DateTimeFormat(undefined, { month: 'short', day: 'numeric', hour: '2-digit', minute: '2-digit' });
  return meetingTimeFormat.format(date);
}

/** "Live" while started, "Ended", the scheduled time, else "Upcoming" (also for a time that does not parse). */
export function meetingSubtitle(m: Pick<Meeting, 'status' | 'scheduledAt'>, formatTime: (date: Date) => string = meetingTime): string {
  if (m.status === 'started') return 'Live';
  if (m.status === 'ended') return 'Ended';
  const at = m.scheduledAt ? new Date(m.scheduledAt) : null;
  return at && !Number.isNaN(at.getTime()) ? formatTime(at) : 'Upcoming';
}

/**
 * Palette entries of meetings, voice rooms opening in the voice view. Keyed "meeting:<id>", so the
 * server's result for a meeting takes the local entry's place.
 */
export function meetingEntries(meetings: readonly Pick<Meeting, 'id' | 'title' | 'type' | 'status' | 'scheduledAt'>[], formatTime?: (date: Date) => string): PaletteEntry[] {
  return meetings.map((m) => ({
    id: m.id, type: 'Meeting', title: m.title, subtitle: meetingSubtitle(m, formatTime), view: meetingViewOf(m), params: { meetingId: m.id },
  }));
}

const NO_MEETINGS: Meeting[] = [];

/**
 * The organisation's meetings. They are read (and kept fresh) only while the palette is open and
 * only for a member who may open their views; what is cached already shows at once.
 */
export function usePaletteMeetings(user: Parameters<typeof canAccessView>[0], open: boolean): Meeting[] {
  const meetings = useMeetings(open && (canAccessView(user, 'meeting') || canAccessView(user, 'voice')));
  return meetings.data ?? NO_MEETINGS;
}

/** The server's meetings, voice rooms and meeting messages open their room. */
export const MEETING_RESULT_KINDS: ServerResultKinds = {
  meeting: { label: 'Meeting', entry: (r) => ({ view: 'meeting', params: { meetingId: r.resourceId } }) },
  'voice-room': { label: 'Voice room', entry: (r) => ({ view: 'voice', params: { meetingId: r.resourceId } }) },
  'meeting-chat': { label: 'Meeting message', entry: (r) => ({ view: 'meeting', params: { meetingId: r.metadata?.meetingId } }) },
};

export const meetingSearch: SearchSource = {
  id: 'meetings',
  order: 30,
  serverKinds: MEETING_RESULT_KINDS,
  useFindings({ user, open }) {
    const meetings = usePaletteMeetings(user, open);
    return useMemo<SearchFindings>(() => ({ entries: meetingEntries(meetings) }), [meetings]);
  },
};
