import type { SocialPost } from '../types';
import { calendarRange, dayCell, hourLabel, hourRows, monthDays, moveCursor, placePosts, timeLabel } from './calendar';

const at = (id: string, scheduledAt: string | null) => ({ id, scheduledAt }) as SocialPost;

describe('ranges', () => {
  it.each([
    ['week', '2026-03-04', '2026-03-01T00:00:00.000Z', '2026-03-10T00:00:00.000Z', '2 Mar – 8 Mar 2026'],
    ['month', '2026-03-18', '2026-02-22T00:00:00.000Z', '2026-04-07T00:00:00.000Z', 'March 2026'],
    ['list', '2026-03-18', '2026-02-28T00:00:00.000Z', '2026-06-29T00:00:00.000Z', '1 Mar – 28 Jun 2026'],
  ] as const)('%s of %s asks %s to %s, "%s"', (view, cursor, from, to, label) => expect(calendarRange(view, cursor)).toMatchObject({ from, to, label }));

  it('a month starting on a Sunday shows the six days before it', () => {
    const days = monthDays(calendarRange('month', '2026-02-10').start);
    expect(days.slice(0, 7)).toEqual(['2026-01-26', '2026-01-27', '2026-01-28', '2026-01-29', '2026-01-30', '2026-01-31', '2026-02-01']);
    expect(days).toHaveLength(42);
  });

  it.each([
    ['week', '2026-03-04', 1, '2026-03-11'],
    ['week', '2026-03-04', -1, '2026-02-25'],
    ['month', '2026-01-31', 1, '2026-02-01'],
    ['list', '2026-03-18', -1, '2025-11-01'],
  ] as const)('%s from %s by %i lands on %s', (view, cursor, dir, want) => expect(moveCursor(view, cursor, dir)).toBe(want));
});

describe('placement', () => {
  it('a Sunday 20:00 UTC is placed on Monday at 1:30 AM five and a half hours ahead', () => {
    const [p] = placePosts([at('p', '2026-03-01T20:00:00Z')], 'Asia/Kolkata');
    expect([p!.date, p!.hour, p!.minute, timeLabel(p!.hour, p!.minute)]).toEqual(['2026-03-02', 1, 30, '1:30 AM']);
  });

  it('follows a clock change within the day', () => {
    const placed = placePosts([at('a', '2026-03-29T00:30:00Z'), at('b', '2026-03-29T01:30:00Z'), at('c', '2026-10-25T00:59:00Z'), at('d', '2026-10-25T01:00:00Z')], 'Europe/Berlin');
    expect(placed.map((p) => `${p.post.id} ${timeLabel(p.hour, p.minute)}`)).toEqual(['a 1:30 AM', 'b 3:30 AM', 'd 2:00 AM', 'c 2:59 AM']);
  });

  it('leaves out posts without a schedule and orders the rest', () => {
    expect(placePosts([at('b', '2026-03-02T10:00:00Z'), at('x', null), at('a', '2026-03-02T09:00:00Z')], 'UTC').map((p) => p.post.id)).toEqual(['a', 'b']);
  });

  it.each([
    ['posts between 9 and 17 show 8 AM to 7 PM', [9, 12, 17], 8, 19],
    ['a post at 22:15 extends the grid to the 10 PM row', [9, 22], 8, 22],
    ['an early post starts the grid at its hour', [5], 5, 19],
    ['no posts show 8 AM to 7 PM', [], 8, 19],
    ['a post at 23:30 ends at 11 PM', [23], 8, 23],
  ])('%s', (_name, hours, first, last) => {
    const rows = hourRows(hours.map((hour) => ({ hour })));
    expect([rows[0], rows[rows.length - 1]]).toEqual([first, last]);
  });

  it.each([[0, '12 AM'], [1, '1 AM'], [12, '12 PM'], [23, '11 PM']])('hour %i reads %s', (h, text) => expect(hourLabel(h)).toBe(text));

  it('a day with five posts shows three and "+2 more"', () => expect(dayCell([1, 2, 3, 4, 5])).toEqual({ items: [1, 2, 3], more: 2 }));
});
