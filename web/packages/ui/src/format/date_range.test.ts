import { isWithinDateRange } from './date_range';

const now = Date.parse('2024-06-30T12:00:00Z');
const daysAgo = (days: number) => new Date(now - days * 86400000).toISOString();

describe('isWithinDateRange', () => {
  it.each([
    [daysAgo(400), 'all', true],
    [daysAgo(400), undefined, true],
    [null, 'all', true],
    [null, '7d', false],
    ['', '30d', false],
    [daysAgo(7), '7d', true],
    [daysAgo(7.001), '7d', false],
    [daysAgo(29), '30d', true],
    [daysAgo(31), '30d', false],
    [daysAgo(90), '90d', true],
    [daysAgo(91), '90d', false],
    [daysAgo(400), 'year', true],
    ['not a date', '7d', false],
  ])('%j within %j: %s', (date, range, want) => expect(isWithinDateRange(date, range, now)).toBe(want));

  it('measures from the present by default', () => {
    expect(isWithinDateRange(new Date(), '7d')).toBe(true);
  });
});
