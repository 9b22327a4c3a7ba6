import {
  LOCAL,
  UTC,
  addMonths,
  dateInZone,
  dayRange,
  daysBetween,
  daysLeftCeil,
  daysLeftRound,
  daysUntilDate,
  formatCalendarDate,
  instantAt,
  isCalendarDate,
  mondayOf,
  orgZone,
  quarterIndex,
  quarterOf,
  quarterTotals,
  readInstant,
  roundHalfAway,
  today,
} from './dates';
import { DEVICE_ZONES, inDeviceZone } from './test/zones';

const DAY = 86_400_000;
// 20:00 UTC on 5 March 2026: already the 6th in Kolkata (01:30), still the 5th in New York (15:00).
const EVENING = '2026-03-05T20:00:00Z';

describe.each(DEVICE_ZONES)('on a device in %s', (device) => {
  inDeviceZone(device);

  const localToday = { UTC: '2026-03-05', 'Asia/Kolkata': '2026-03-06', 'America/New_York': '2026-03-05' }[device];

  it('takes today in the zone each rule names', () => {
    expect(today(LOCAL, EVENING)).toBe(localToday);
    expect(today(UTC, EVENING)).toBe('2026-03-05');
    expect(today('Asia/Kolkata', EVENING)).toBe('2026-03-06');
    expect(today('America/New_York', EVENING)).toBe('2026-03-05');
  });

  it('keeps a calendar date the same day everywhere', () => {
    expect(formatCalendarDate('2026-03-05')).toBe('05 Mar 2026');
    expect(formatCalendarDate('2026-01-01T00:00:00Z')).toBe('01 Jan 2026');
    expect(readInstant('2026-03-05')).toBeNull();
    expect(quarterOf('2026-04-01', LOCAL)).toBe(2026 * 4 + 1);
  });

  it.each([
    // [target date, organisation zone, days]
    ['2026-03-10', 'Asia/Kolkata', 4],
    ['2026-03-10', UTC, 5],
    ['2026-03-05', 'America/New_York', 0],
    ['2026-03-01T23:00:00Z', UTC, -4],
    [null, UTC, null],
  ] as const)('counts days until %s in %s as %s, whatever the device', (target, zone, days) => {
    expect(daysUntilDate(target, zone, EVENING)).toBe(days);
  });

  it('counts days left by ceil: part of a day is a day, and never -0', () => {
    const now = Date.parse(EVENING);
    expect(daysLeftCeil(now + 1.5 * DAY, now)).toBe(2);
    expect(daysLeftCeil(now + DAY, now)).toBe(1);
    expect(Object.is(daysLeftCeil(now - 60_000, now), 0)).toBe(true);
    expect(daysLeftCeil(now - (DAY + 3_600_000), now)).toBe(-1);
    expect(daysLeftCeil('not a date', now)).toBeNull();
  });

  it('counts days left by round, halves away from zero both ways', () => {
    const now = Date.parse(EVENING);
    expect(daysLeftRound(now + 2.5 * DAY, now)).toBe(3);
    expect(daysLeftRound(now - 2.5 * DAY, now)).toBe(-3);
    expect(daysLeftRound(now - 0.4 * DAY, now)).toBe(0);
  });
});

describe('a clock change (New York, 8 March 2026)', () => {
  inDeviceZone('America/New_York');

  it('has a 23-hour day whose local midnights are still one day apart', () => {
    const { from, to } = dayRange('2026-03-08', LOCAL);
    expect(from).toBe('2026-03-08T05:00:00.000Z');
    expect(to).toBe('2026-03-09T03:59:59.000Z');
    const start = instantAt('2026-03-08');
    const next = instantAt('2026-03-09');
    expect(next.getTime() - start.getTime()).toBe(23 * 3_600_000);
    expect(daysLeftRound(next, start)).toBe(1);
    expect(daysLeftCeil(next, start)).toBe(1);
    expect(daysBetween('2026-03-07', '2026-03-09')).toBe(2);
  });

  it('places a wall-clock time in a named zone on either side of the change', () => {
    expect(instantAt('2026-03-07', '12:00', 'America/New_York').toISOString()).toBe('2026-03-07T17:00:00.000Z');
    expect(instantAt('2026-03-08', '12:00', 'America/New_York').toISOString()).toBe('2026-03-08T16:00:00.000Z');
    expect(instantAt('2026-03-08', '12:00', 'Asia/Kolkata').toISOString()).toBe('2026-03-08T06:30:00.000Z');
    expect(instantAt('2026-03-08', '12:00', UTC).toISOString()).toBe('2026-03-08T12:00:00.000Z');
  });
});

describe('calendar arithmetic', () => {
  it.each([
    ['2026-03-08', '2026-03-02'], // Sunday belongs to the week that began on Monday the 2nd
    ['2026-03-09', '2026-03-09'],
    ['2026-03-07', '2026-03-02'],
    ['2026-01-01', '2025-12-29'],
  ])('the Monday of %s is %s', (day, monday) => {
    expect(mondayOf(day)).toBe(monday);
  });

  it.each([
    ['2026-03-31', -1, '2026-02-28'],
    ['2024-03-31', -1, '2024-02-29'],
    ['2026-05-31', -3, '2026-02-28'],
    ['2026-01-15', -3, '2025-10-15'],
  ])('%s moved by %i months is %s', (day, months, moved) => {
    expect(addMonths(day, months)).toBe(moved);
  });

  it('reads only existing calendar dates', () => {
    expect(isCalendarDate('2026-02-28')).toBe(true);
    expect(isCalendarDate('2026-02-30')).toBe(false);
    expect(isCalendarDate('2026-3-5')).toBe(false);
  });

  it('rounds halves away from zero', () => {
    expect([2.5, -2.5, -0.4, 0.5, -1.5].map(roundHalfAway)).toEqual([3, -3, 0, 1, -2]);
  });

  it('falls back to UTC for an organisation without a known zone', () => {
    expect(orgZone(null)).toBe(UTC);
    expect(orgZone('Mars/Olympus')).toBe(UTC);
    expect(orgZone('Asia/Kolkata')).toBe('Asia/Kolkata');
  });
});

describe('the quarter rules', () => {
  it('numbers quarters as year × 4 + quarter of the year', () => {
    expect(quarterIndex('2026-03-31')).toBe(2026 * 4);
    expect(quarterIndex('2026-04-01')).toBe(2026 * 4 + 1);
    expect(quarterIndex('2026-12-31') + 1).toBe(quarterIndex('2027-01-01'));
  });

  it('puts an instant in the quarter of its day in the zone asked for', () => {
    expect(quarterOf('2026-03-31T20:00:00Z', 'Asia/Kolkata')).toBe(2026 * 4 + 1);
    expect(quarterOf('2026-03-31T20:00:00Z', UTC)).toBe(2026 * 4);
    expect(dateInZone('2026-03-31T20:00:00Z', 'Asia/Kolkata')).toBe('2026-04-01');
  });

  it.each([
    // On 31 May "three months ago" is in the first quarter; in January it is last year's fourth.
    ['2026-05-31T12:00:00Z', { current: 2, previous: 2 }],
    ['2026-01-15T12:00:00Z', { current: 2, previous: 1 }],
  ])('counts this quarter and the one before on %s', (now, totals) => {
    const dates = ['2026-04-02', '2026-05-30', '2026-02-01', '2025-11-30', '2026-01-10', '2025-08-01', null];
    expect(quarterTotals(dates, (d) => d, { zone: UTC, now })).toEqual(totals);
  });

  it('sums values instead of counting when asked', () => {
    const items = [{ at: '2026-04-02', v: 10 }, { at: '2026-02-02', v: 4 }, { at: '2026-04-03', v: Number.NaN }];
    expect(quarterTotals(items, (i) => i.at, { now: '2026-05-01T12:00:00Z', zone: UTC, value: (i) => i.v })).toEqual({ current: 10, previous: 4 });
  });
});
