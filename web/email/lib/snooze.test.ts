import { snoozeInstant } from './snooze';

it.each([
  ['an ordinary day', 'UTC', '2026-06-15T17:00:00Z', 1, '2026-06-16T08:00:00.000Z'],
  ['late in the evening', 'UTC', '2026-06-15T23:59:00Z', 1, '2026-06-16T08:00:00.000Z'],
  ['over the spring clock change (08:00 stays 08:00)', 'Europe/Berlin', '2026-03-28T12:00:00Z', 1, '2026-03-29T06:00:00.000Z'],
  ['a week over the autumn clock change', 'Europe/Berlin', '2026-10-20T12:00:00Z', 7, '2026-10-27T07:00:00.000Z'],
  ['three days across a month end', 'America/New_York', '2026-01-30T15:00:00Z', 3, '2026-02-02T13:00:00.000Z'],
  ['after midnight local, before midnight UTC', 'Asia/Tokyo', '2026-06-15T16:00:00Z', 1, '2026-06-16T23:00:00.000Z'],
])('%s', (_name, zone, now, days, expected) => expect(snoozeInstant(days, new Date(now), zone)).toBe(expected));
