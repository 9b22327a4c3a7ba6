import type { Meeting } from '../api';
import type { GuestMeetingInfo } from '../guest_api';

/**
 * A meeting on an outside calendar: a web calendar's event-template link and
 * an iCalendar file (RFC 5545). The member forms start at the planned start
 * (else the real start, else creation) and last the planned length or 30
 * minutes; the guest forms start at the planned start and last 60 minutes
 * unless told.
 */

const env = import.meta.env as Record<string, string | undefined>;

/** The web calendar's event-template address, a setting of the build. */
export const CALENDAR_TEMPLATE_URL = env.VITE_CALENDAR_TEMPLATE_URL || 'https://calendar.google.com/calendar/render';

export const MEETING_REMINDER_OPTIONS = [
  { minutes: 0, label: 'No reminder' },
  { minutes: 5, label: '5 minutes before' },
  { minutes: 15, label: '15 minutes before' },
  { minutes: 30, label: '30 minutes before' },
  { minutes: 60, label: '1 hour before' },
  { minutes: 1440, label: '1 day before' },
] as const;

export const DEFAULT_REMINDER_MINUTES = 15;

const LOCATION = 'Zentrova One';
const MINUTE_MS = 60_000;

export interface EventWindow {
  start: Date;
  end: Date;
}

export function memberEventWindow(meeting: Pick<Meeting, 'scheduledAt' | 'startedAt' | 'createdAt' | 'durationMinutes'>): EventWindow {
  const start = new Date(meeting.scheduledAt || meeting.startedAt || meeting.createdAt || Date.now());
  return { start, end: new Date(start.getTime() + (meeting.durationMinutes ?? 30) * MINUTE_MS) };
}

export function guestEventWindow(info: Pick<GuestMeetingInfo, 'scheduledAt' | 'durationMinutes'>): EventWindow {
  const start = new Date(info.scheduledAt ?? Date.now());
  return { start, end: new Date(start.getTime() + (info.durationMinutes ?? 60) * MINUTE_MS) };
}

/** Why a meeting cannot go into a calendar: its start is not a time. */
export const INVALID_START_TEXT = "This meeting's start time is not a valid date, so it can't be added to a calendar.";

/** YYYYMMDDTHHMMSSZ in UTC; a time that is not one is refused with a clear error. */
export function calendarTime(instant: Date): string {
  if (Number.isNaN(instant.getTime())) throw new Error(INVALID_START_TEXT);
  return instant.toISOString().replace(/[-:]/g, '').replace(/\.\d{3}/, '');
}

/**
 * A text value of SUMMARY or DESCRIPTION: line breaks become "\\n", and the other control
 * characters, which a TEXT value may not hold (tab aside), are dropped.
 */
export function escapeIcsText(value: string): string {
  return value
    .replace(/\\/g, '\\\\')
    .replace(/;/g, '\\;')
    .replace(/,/g, '\\,')
    .replace(/\r\n|\r|\n/g, '\\n')
    .replace(/[\u0000-\u0008\u000a-\u001f\u007f]/g, '');
}

export function guestDetailsText(joinToken: string | null | undefined): string {
  return joinToken ? `Join the meeting: zentrova-one://join/${joinToken}` : 'Join via your Zentrova One guest link.';
}

function memberDetails(meeting: Pick<Meeting, 'description' | 'joinCode'>): string {
  const parts: string[] = [];
  const description = meeting.description?.trim();
  if (description) parts.push(description);
  if (meeting.joinCode) parts.push(`Join code: ${meeting.joinCode}`);
  return parts.join('\n\n');
}

function templateLink(title: string, window: EventWindow, details: string): string {
  const query = new URLSearchParams([
    ['action', 'TEMPLATE'],
    ['text', title],
    ['dates', `${calendarTime(window.start)}/${calendarTime(window.end)}`],
    ['details', details],
    ['location', LOCATION],
  ]);
  return `${CALENDAR_TEMPLATE_URL}?${query.toString()}`;
}

export function buildMeetingCalendarLink(meeting: Meeting): string {
  return templateLink(meeting.title, memberEventWindow(meeting), memberDetails(meeting));
}

export function buildGuestCalendarLink(info: GuestMeetingInfo, joinToken: string | null | undefined): string {
  return templateLink(info.title, guestEventWindow(info), guestDetailsText(joinToken));
}

/** The trigger of an alarm that many minutes before: days when whole days, else minutes. */
export function alarmTrigger(minutes: number): string {
  return minutes % 1440 === 0 ? `-P${minutes / 1440}D` : `-PT${minutes}M`;
}

const encoder = new TextEncoder();

/**
 * Folds a content line longer than 75 octets (RFC 5545 3.1): a CR LF and a
 * space before each further piece, never splitting a character.
 */
export function foldIcsLine(line: string): string {
  if (encoder.encode(line).length <= 75) return line;
  const pieces: string[] = [];
  let piece = '';
  let octets = 0;
  for (const char of line) {
    const size = encoder.encode(char).length;
    // The first line holds 75 octets; the others 74 after their leading space.
    const limit = pieces.length === 0 ? 75 : 74;
    if (octets + size > limit) {
      pieces.push(piece);
      piece = '';
      octets = 0;
    }
    piece += char;
    octets += size;
  }
  pieces.push(piece);
  return pieces.join('\r\n ');
}

interface IcsEvent {
  uid: string;
  title: string;
  window: EventWindow;
  description: string | null;
  reminderMinutes: number;
  now: Date;
}

function icsText(event: IcsEvent): string {
  const lines = [
    'BEGIN:VCALENDAR',
    'VERSION:2.0',
    'PRODID:-//Zentrova One//Meetings//EN',
    'CALSCALE:GREGORIAN',
    'BEGIN:VEVENT',
    `UID:${event.uid}`,
    `DTSTAMP:${calendarTime(event.now)}`,
    `DTSTART:${calendarTime(event.window.start)}`,
    `DTEND:${calendarTime(event.window.end)}`,
    `SUMMARY:${escapeIcsText(event.title)}`,
  ];
  if (event.description !== null) lines.push(`DESCRIPTION:${escapeIcsText(event.description)}`);
  if (event.reminderMinutes > 0) {
    lines.push('BEGIN:VALARM', 'ACTION:DISPLAY', `TRIGGER:${alarmTrigger(event.reminderMinutes)}`, `DESCRIPTION:${escapeIcsText(event.title)}`, 'END:VALARM');
  }
  lines.push('END:VEVENT', 'END:VCALENDAR');
  return lines.map(foldIcsLine).join('\r\n');
}

export function memberIcsText(meeting: Meeting, reminderMinutes = DEFAULT_REMINDER_MINUTES, now = new Date()): string {
  return icsText({
    uid: `${meeting.id}@zentrova-one`,
    title: meeting.title,
    window: memberEventWindow(meeting),
    description: meeting.description ? meeting.description : null,
    reminderMinutes,
    now,
  });
}

export function guestIcsText(info: GuestMeetingInfo, joinToken: string | null | undefined, now = new Date()): string {
  return icsText({
    uid: `meeting-${info.meetingId}@zentrova-one`,
    title: info.title,
    window: guestEventWindow(info),
    description: guestDetailsText(joinToken),
    reminderMinutes: 15,
    now,
  });
}

/** The file name of a meeting's calendar file: runs of anything but ASCII letters, digits, "_" and "-" become "_". */
export function icsFileName(title: string): string {
  const base = title.replace(/[^A-Za-z0-9_-]+/g, '_');
  // A title of nothing but punctuation and spaces leaves only "_": it is saved as "meeting".
  return `${/[A-Za-z0-9-]/.test(base) ? base : 'meeting'}.ics`;
}
