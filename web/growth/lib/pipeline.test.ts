import { expect, it } from 'vitest';
import { droppedCompanyId, followUpOverdue } from './pipeline';

const NOW = new Date(2026, 2, 5, 12, 0, 0).getTime();
const local = (day: number, hour: number) => new Date(2026, 2, day, hour, 0, 0).toISOString();

it.each([
  ['yesterday', local(4, 9), true],
  ['earlier today', local(5, 9), true],
  ['later today', local(5, 17), false],
  ['tomorrow', local(6, 9), false],
  ['none', null, false],
  ['unreadable', 'soon', false],
])('a follow-up %s is overdue: %s', (_when, at, overdue) => {
  expect(followUpOverdue(at, NOW)).toBe(overdue);
});

it.each([
  [{ 'text/company-id': 'gco-1' }, 'gco-1'],
  [{ 'text/plain': 'gco-1' }, null],
  [{ 'text/company-id': '  ' }, null],
])('a drop carrying %j reads %s', (data, id) => {
  const transfer = { getData: (type: string) => (data as Record<string, string>)[type] ?? '' };
  expect(droppedCompanyId(transfer)).toBe(id);
});
