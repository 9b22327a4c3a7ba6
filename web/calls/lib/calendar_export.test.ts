import type { Meeting } from '../api';
import type { GuestMeetingInfo } from '../guest_api';
import {
  alarmTrigger,
  buildGuestCalendarLink,
  buildMeetingCalendarLink,
  escapeIcsText,
  foldIcsLine,
  guestIcsText,
  INVALID_START_TEXT,
  icsFileName,
  memberIcsText,
} from './calendar_export';

const now = new Date('2026-12-16T08:00:00.500Z');
const meeting = (extra: Partial<Meeting> = {}): Meeting => ({
  id: 'm1',
  title: 'Weekly sync',
  status: 'scheduled',
  scheduledAt: '2026-12-17T09:30:00.000Z',
  durationMinutes: 45,
  createdAt: '2026-12-01T00:00:00.000Z',
  ...extra,
});
const lines = (text: string) => text.split('\r\n');

describe('the calendar file of a member', () => {
  it('writes the whole event, joined by CR LF with nothing after the last line', () => {
    const text = memberIcsText(meeting({ description: 'Agenda' }), 15, now);
    expect(lines(text)).toEqual([
      'BEGIN:VCALENDAR',
      'VERSION:2.0',
      'PRODID:-//Zentrova One//Meetings//EN',
      'CALSCALE:GREGORIAN',
      'BEGIN:VEVENT',
      'UID:m1@zentrova-one',
      'DTSTAMP:20261216T080000Z',
      'DTSTART:20261217T093000Z',
      'DTEND:20261217T101500Z',
      'SUMMARY:Weekly sync',
      'DESCRIPTION:Agenda',
      'BEGIN:VALARM',
      'ACTION:DISPLAY',
      'TRIGGER:-PT15M',
      'DESCRIPTION:Weekly sync',
      'END:VALARM',
      'END:VEVENT',
      'END:VCALENDAR',
    ]);
    expect(text.endsWith('END:VCALENDAR')).toBe(true);
    expect(text.replace(/\r\n/g, '')).not.toMatch(/[\r\n]/);
  });

  it('has no DESCRIPTION and no empty line without a description', () => {
    const out = lines(memberIcsText(meeting(), 0, now));
    expect(out.some((l) => l.startsWith('DESCRIPTION'))).toBe(false);
    expect(out).not.toContain('');
    expect(out).toContain('SUMMARY:Weekly sync');
  });

  it.each([
    [0, null],
    [60, '-PT60M'],
    [1440, '-P1D'],
    [2880, '-P2D'],
    [5, '-PT5M'],
  ])('reminder %i gives trigger %j', (minutes, trigger) => {
    const out = lines(memberIcsText(meeting(), minutes, now));
    expect(out.find((l) => l.startsWith('TRIGGER:'))?.slice('TRIGGER:'.length) ?? null).toBe(trigger);
    expect(out.includes('BEGIN:VALARM')).toBe(trigger !== null);
  });

  it('exports an instant meeting from its start, else its creation, for 30 minutes', () => {
    const started = lines(memberIcsText(meeting({ scheduledAt: null, durationMinutes: null, startedAt: '2026-12-16T10:00:00Z' }), 0, now));
    const created = lines(memberIcsText(meeting({ scheduledAt: null, durationMinutes: null }), 0, now));
    expect([started[7], started[8], created[7], created[8]]).toEqual([
      'DTSTART:20261216T100000Z',
      'DTEND:20261216T103000Z',
      'DTSTART:20261201T000000Z',
      'DTEND:20261201T003000Z',
    ]);
  });

  it('escapes backslashes, semicolons, commas and line breaks', () => {
    expect(escapeIcsText('a\\b;c,d\ne\r\nf')).toBe('a\\\\b\\;c\\,d\\ne\\nf');
    const out = lines(memberIcsText(meeting({ title: 'Plan, review; ship', description: 'one\ntwo' }), 0, now));
    expect(out).toContain('SUMMARY:Plan\\, review\\; ship');
    expect(out).toContain('DESCRIPTION:one\\ntwo');
  });

  it('drops control characters other than tab from a text, so the file stays valid', () => {
    expect(escapeIcsText('a\u0000b\u0007c\td\u001be\u007ff\u000bg')).toBe('abc\tdefg');
    const out = lines(memberIcsText(meeting({ title: 'Bell\u0007 and\u0000 null', description: 'x\u001fy\nz' }), 0, now));
    expect(out).toContain('SUMMARY:Bell and null');
    expect(out).toContain('DESCRIPTION:xy\\nz');
    expect(out.every((l) => !/[\u0000-\u0008\u000a-\u001f\u007f]/.test(l))).toBe(true);
  });

  it.each([
    ['a member meeting', () => memberIcsText(meeting({ scheduledAt: 'next tuesday' }), 15, now)],
    ['a member link', () => buildMeetingCalendarLink(meeting({ scheduledAt: 'not a date' }))],
    ['a guest meeting', () => guestIcsText({ meetingId: 'm1', title: 'x', type: 'meeting', status: 'scheduled', scheduledAt: '2026-13-45T99:00' }, null, now)],
  ])('refuses %s with an unparsable start with a clear error', (_case, write) => {
    expect(write).toThrow(INVALID_START_TEXT);
    expect(write).not.toThrow(RangeError);
  });

  it('folds lines over 75 octets without splitting a character', () => {
    const long = 'é'.repeat(100);
    const folded = foldIcsLine(`SUMMARY:${long}`);
    const pieces = folded.split('\r\n');
    const octets = (s: string) => new TextEncoder().encode(s).length;
    expect(pieces.every((p) => octets(p) <= 75)).toBe(true);
    expect(pieces.slice(1).every((p) => p.startsWith(' '))).toBe(true);
    expect(pieces.map((p, i) => (i === 0 ? p : p.slice(1))).join('')).toBe(`SUMMARY:${long}`);
    expect(foldIcsLine('SHORT:x')).toBe('SHORT:x');
    expect(lines(memberIcsText(meeting({ title: 'x'.repeat(200) }), 0, now)).every((l) => octets(l) <= 75)).toBe(true);
  });
});

describe('the calendar file and link of a guest', () => {
  const info: GuestMeetingInfo = { meetingId: 'm9', title: 'Demo', type: 'meeting', status: 'scheduled', scheduledAt: '2026-12-17T09:00:00Z' };

  it('always carries the join details and a 15-minute alarm, and lasts 60 minutes unless told', () => {
    const out = lines(guestIcsText(info, 'tok', now));
    expect(out).toContain('UID:meeting-m9@zentrova-one');
    expect(out).toContain('DTEND:20261217T100000Z');
    expect(out).toContain('DESCRIPTION:Join the meeting: zentrova-one://join/tok');
    expect(out).toContain('TRIGGER:-PT15M');
    expect(lines(guestIcsText(info, null, now))).toContain('DESCRIPTION:Join via your Zentrova One guest link.');
  });

  it('links to the web calendar with the keys in order', () => {
    const link = new URL(buildGuestCalendarLink(info, null));
    expect([...link.searchParams.keys()]).toEqual(['action', 'text', 'dates', 'details', 'location']);
    expect(link.searchParams.get('dates')).toBe('20261217T090000Z/20261217T100000Z');
    expect(link.search).toContain('text=Demo&');
  });
});

describe('the member link', () => {
  it.each([
    ['description and code', { description: '  Agenda  ', joinCode: 'ABC234' }, 'Agenda\n\nJoin code: ABC234'],
    ['code only', { joinCode: 'ABC234' }, 'Join code: ABC234'],
    ['neither', {}, ''],
  ])('details with %s', (_name, extra, details) => {
    const link = new URL(buildMeetingCalendarLink(meeting(extra)));
    expect(link.searchParams.get('details')).toBe(details);
    expect(link.searchParams.get('location')).toBe('Zentrova One');
    expect(link.searchParams.get('action')).toBe('TEMPLATE');
  });

  it('encodes spaces as +', () => {
    expect(buildMeetingCalendarLink(meeting())).toContain('text=Weekly+sync');
  });
});

it.each([
  ['Weekly sync', 'Weekly_sync.ics'],
  ['Plan, review; ship!', 'Plan_review_ship_.ics'],
  ['  ,;!  ', 'meeting.ics'],
  ['Q4-review_v2', 'Q4-review_v2.ics'],
  ['Réunion', 'R_union.ics'],
])('file name of %j is %j', (title, name) => {
  expect(icsFileName(title)).toBe(name);
});

it('alarm triggers', () => {
  expect([alarmTrigger(1440), alarmTrigger(60), alarmTrigger(90)]).toEqual(['-P1D', '-PT60M', '-PT90M']);
});
