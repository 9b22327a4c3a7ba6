import type { Meeting } from '../api';

/** The people a meeting is for: distinct ids of the host, the invitees and those who joined. */
export function participantCount(meeting: Pick<Meeting, 'createdBy' | 'invitees' | 'participants'>): number {
  const ids = [meeting.createdBy, ...(meeting.invitees ?? []).map((i) => i.userId), ...(meeting.participants ?? []).map((p) => p.userId)];
  return new Set(ids.filter((id): id is string => !!id)).size;
}

const time = (at: Date) => at.toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });
const zone = (at: Date) => at.toLocaleTimeString(undefined, { timeZoneName: 'short' }).split(' ').at(-1) ?? '';

/** "Starting now", or the start (and end) time with the time zone. */
export function meetingTimeText(meeting: Pick<Meeting, 'scheduledAt' | 'durationMinutes'>): string {
  if (!meeting.scheduledAt) return 'Starting now';
  const start = new Date(meeting.scheduledAt);
  if (meeting.durationMinutes) {
    const end = new Date(start.getTime() + meeting.durationMinutes * 60_000);
    return `${time(start)} – ${time(end)} ${zone(end)}`;
  }
  return `${time(start)} ${zone(start)}`;
}

export const meetingDateText = (scheduledAt: string) =>
  new Date(scheduledAt).toLocaleDateString(undefined, { weekday: 'short', day: 'numeric', month: 'short', year: 'numeric' });

export const participantsText = (count: number) => `${count} ${count === 1 ? 'participant' : 'participants'}`;
