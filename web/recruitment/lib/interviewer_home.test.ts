import { monthChange, sessionTiming, trendPath } from './interviewer_home';

const START = Date.parse('2026-05-04T10:00:00Z');
const at = (min: number) => START + min * 60_000;
const s = (status: string, scheduledAt: string | null, durationMin: number | null = 30) => ({ status, scheduledAt, durationMin });

it.each([
  ['cancelled wins over time', s('cancelled', '2026-05-04T10:00:00Z'), at(5), 'cancelled'],
  ['completed is ended', s('completed', '2026-05-04T10:00:00Z'), at(-5), 'ended'],
  ['no time', s('scheduled', null), at(0), 'unscheduled'],
  ['a minute before', s('scheduled', '2026-05-04T10:00:00Z'), at(-1), 'upcoming'],
  ['exactly at the start', s('scheduled', '2026-05-04T10:00:00Z'), at(0), 'live'],
  ['exactly at the end', s('in_progress', '2026-05-04T10:00:00Z'), at(30), 'live'],
  ['a minute after the end', s('scheduled', '2026-05-04T10:00:00Z'), at(31), 'ended'],
  ['no duration lasts 60 minutes', s('scheduled', '2026-05-04T10:00:00Z', 0), at(60), 'live'],
])('session timing: %s', (_name, session, now, timing) => expect(sessionTiming(session, now)).toBe(timing));

it.each([
  [5, 4, '↑ 25%'], [3, 4, '↓ 25%'], [4, 4, '↑ 0%'], [2, 0, '↑ 2 this month'], [0, 0, null],
])('this month %i against %i reads %j', (a, b, text) => expect(monthChange(a, b)).toBe(text));

it('the trend curve joins the months with ratings across a gap month; one point is a short stroke', () => {
  // Months 0, 1 and 3 rated (2 is a gap): points (15,159) (101,87) (273,51).
  expect(trendPath([1, 3, null, 4, null, null])).toBe('M 15 159 C 29.33 147 58 105 101 87 C 144 69 244.33 57 273 51');
  expect(trendPath([null, null, null, null, null, 5])).toBe('M 439 15 L 451 15');
  expect(trendPath([null, null])).toBe('');
});
