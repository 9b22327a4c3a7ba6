import type { Meeting } from '../api';
import { setAppliedTimeZone } from '../../app/lib';
import { calendarEntries, countdown, dayKey, dayLabel, fileSizeText, guestCount, guestEmails, meetingLists, memberIds, monthCells, monthOf } from './meetings_page_rules';

const NOW = Date.parse('2026-03-10T12:00:00Z');
const meeting = (over: Partial<Meeting>): Meeting => ({ id: 'm', title: 'M', status: 'scheduled', ...over });
const ahead = (ms: number) => new Date(NOW + ms).toISOString();

it.each([
  [23 * 3_600_000 + 59 * 60_000, 'In 23h 59m'],
  [2 * 3_600_000, 'In 2h'],
  [24 * 3_600_000 + 60_000, null],
  [59 * 60_000, 'In 59 min'],
  [-60_000, null],
])('a meeting %i ms ahead counts down as %s', (ms, want) => {
  expect(countdown(meeting({ scheduledAt: ahead(ms) }), NOW)).toBe(want);
});

it('a card counts six members once each and two guests', () => {
  const m = meeting({
    createdBy: 'u1',
    invitees: ['u2', 'u3', 'u4', 'u1'].map((userId) => ({ userId })),
    participants: [{ userId: 'u5' }, { userId: 'u6' }, { userId: 'guest.a', guestName: 'Ann' }, { userId: 'guest.b' }, { userId: '' }],
  });
  expect(memberIds(m)).toEqual(['u1', 'u2', 'u3', 'u4', 'u5', 'u6']);
  expect(guestCount(m)).toBe(2);
});

it('the past tab has no groups while meetings are only live; upcoming shows the live group', () => {
  const lists = meetingLists([meeting({ id: 'live', status: 'started' }), meeting({ id: 'call', type: 'call', status: 'ended' })], NOW, null);
  expect(lists.past).toEqual([]);
  expect(lists.upcoming.map((g) => g.meetings.map((m) => m.id))).toEqual([['live']]);
});

it('a selected day filters the upcoming meetings', () => {
  const a = meeting({ id: 'a', scheduledAt: ahead(3_600_000) });
  const b = meeting({ id: 'b', scheduledAt: ahead(3 * 86_400_000) });
  const lists = meetingLists([b, a], NOW, dayKey(NOW + 3 * 86_400_000));
  expect(lists.upcoming.flatMap((g) => g.meetings.map((m) => m.id))).toEqual(['b']);
  expect(lists.nextWeek.map((m) => m.id)).toEqual(['a', 'b']);
});

it('a meeting with a calendar event is entered once, as the event', () => {
  const m = meeting({ id: 'm1', title: 'Standup', scheduledAt: ahead(3_600_000) });
  const days = calendarEntries([{ id: 'e1', sourceId: 'm1', title: 'Standup', startsAt: ahead(3_600_000) }], [m]);
  expect([...days.values()].flat().map((e) => e.id)).toEqual(['cal:e1']);
});


it('guest invite text: one address twice in different case and one after a semicolon give two', () => {
  expect(guestEmails('Ann@Example.com, ann@example.com;bob@example.org\n')).toEqual(['ann@example.com', 'bob@example.org']);
});

it.each([
  [1023, '1023 B'],
  [2048, '2 KB'],
  [1_572_864, '1.5 MB'],
  [2 * 1_073_741_824, '2.00 GB'],
])('%i bytes read %s', (bytes, want) => expect(fileSizeText(bytes)).toBe(want));

describe("in the organisation's time zone", () => {
  afterEach(() => setAppliedTimeZone(null));

  it('days, their labels and the calendar follow the zone dates are shown in, not the machine', () => {
    setAppliedTimeZone('Asia/Kolkata');
    const now = Date.parse('2026-12-16T23:57:00Z'); // 05:27 on the 17th in Kolkata
    const soon = Date.parse('2026-12-17T01:58:00Z'); // 07:28 the same Kolkata day
    expect([dayKey(now), dayKey(soon)]).toEqual(['2026-12-17', '2026-12-17']);
    expect(dayLabel(soon, now).label).toBe('Today');
    expect(dayLabel(Date.parse('2026-12-17T19:00:00Z'), now).label).toBe('Tomorrow');
    expect(monthOf(now)).toEqual({ year: 2026, month: 11 });
    const cells = monthCells(2026, 11);
    expect(cells.find((c) => c.inMonth && c.day === 17)?.key).toBe('2026-12-17');
    expect(cells.slice(0, 2)).toEqual([{ key: '2026-11-29', day: 29, inMonth: false }, { key: '2026-11-30', day: 30, inMonth: false }]);
  });
});
