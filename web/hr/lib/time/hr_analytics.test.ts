import { expect, it } from 'vitest';
import { barPercent, domainLayout, domainValue, hoursMinutes, leaveBars, memberLabel, netText } from './hr_analytics';

it.each([
  ['avgWorkMinutes', 'avg Work Minutes'],
  ['totalDays', 'total Days'],
  ['headcount', 'headcount'],
  ['byHRStatus', 'by H R Status'],
])('the member %s reads "%s"', (key, label) => expect(memberLabel(key)).toBe(label));

it.each([
  [null, '—'],
  [undefined, '—'],
  [1234567, '1,234,567'],
  [true, 'yes'],
  [false, 'no'],
  [{ a: 1 }, '{"a":1}'],
  ['open', 'open'],
] as const)('the value %j shows as %s', (value, text) => expect(domainValue(value, 'en-US')).toBe(text));

it('lays out a domain answer by kind', () => {
  const layout = domainLayout({ domain: 'leave', totalDays: 12, byType: { sick: 3 }, recent: [{ name: 'A', days: 2 }] }, 'en-US');
  expect(layout).toEqual({
    tiles: [{ label: 'total Days', value: '12' }],
    badges: [{ label: 'by Type', items: ['sick: 3'] }],
    lists: [{ label: 'recent', lines: ['name: A · days: 2'] }],
  });
});

it('shows at most 12 lines of a list, scalars as their value', () => {
  const layout = domainLayout({ domain: 'x', ids: Array.from({ length: 15 }, (_, i) => i), empty: null });
  expect(layout.lists[0]!.lines).toHaveLength(12);
  expect(layout.tiles).toEqual([{ label: 'empty', value: '—' }]);
});

it.each([
  [5, 10, 50],
  [0, 0, 0],
  [3, 0, 300],
  [2, 3, 67],
])('bar of %i against %i is %i%%', (count, largest, percent) => expect(barPercent(count, largest)).toBe(percent));

it('leave bars measure used against the largest entitlement, else the largest use', () => {
  expect(leaveBars([{ name: 'Sick', entitled: 10, used: 4 }, { name: 'Comp off', entitled: 0, used: 12 }, { name: 'Annual', entitled: 20, used: 5 }])).toEqual([
    { name: 'Sick', percent: 20, text: '4 / 10' },
    { name: 'Comp off', percent: 60, text: '12 / 0' },
    { name: 'Annual', percent: 25, text: '5 / 20' },
  ]);
});

it('work time and the payroll net', () => {
  expect([hoursMinutes(452), hoursMinutes(0), hoursMinutes(null)]).toEqual(['7h 32m', '0h 0m', '0h 0m']);
  expect(netText(1234567.5)).toBe('₹12,34,567.50');
  expect(netText('n/a')).toBe('n/a');
});
