import { afterEach, describe, expect, it, vi } from 'vitest';
import { evaluates, library } from './library_fixture';

describe('dates', () => {
  afterEach(() => vi.useRealTimers());

  it.each<[string, number | string]>([
    ['DATE(2024, 1, 1)', 45292],
    ['DATE(2024, 13, 1)', 45658],
    ['DATE(2024, 3, 0)', 45351],
    ['DATE(24, 1, 1)', 8767],
    ['DATE(1899, 12, 31)', 1],
    ['YEAR(45292)', 2024],
    ['MONTH(45292.4)', 1],
    ['DAY(45292.5)', 2],
    ['DAY(45292.49)', 1],
    ['YEAR(1E300)', '#VALUE!'],
    ['YEAR(10^300)', '#NUM!'],
    ['DATEVALUE("2024-03-15")', 45366],
    ['DATEVALUE("2024-03-15T23:30")', 45366],
    ['DATEVALUE("2024-03-15T23:30-05:00")', 45367],
    ['DATEVALUE("15/03/2024")', 45366],
    ['DATEVALUE("15 Mar 2024")', 45366],
    ['DATEVALUE("March 15, 2024")', 45366],
    ['DATEVALUE("2024-02-30")', '#VALUE!'],
    ['DATEVALUE("soon")', '#VALUE!'],
    ['NETWORKDAYS(J1, J2)', 5],
    ['NETWORKDAYS(J2, J1)', 5],
    ['NETWORKDAYS(J1, J2, J3:J4)', 3],
    ['NETWORKDAYS(J1, J1 + 13)', 10],
    ['NETWORKDAYS(45290, 45291)', 0],
    ['NETWORKDAYS(0, 10^9)', 714285715],
    ['WORKDAY(J1, 0)', 45292],
    ['WORKDAY(45292.5, 0)', 45292.5],
    ['WORKDAY(45292.5, 1)', 45293],
    ['WORKDAY(J1, 4)', 45296],
    ['WORKDAY(J1, 5)', 45299],
    ['WORKDAY(J1, 4, J3)', 45299],
    ['WORKDAY(J2, -4)', 45292],
    ['WORKDAY(J1, 10^9)', '#NUM!'],
  ])('%s gives %s', evaluates);

  it('reads TODAY and NOW in UTC', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date('2024-01-01T18:00:00Z'));
    expect(library.formula('TODAY()')).toBe(45292);
    expect(library.formula('NOW()')).toBeCloseTo(45292.75, 9);
  });
});
