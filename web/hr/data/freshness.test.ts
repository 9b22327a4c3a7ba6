import { freshFor, retriesFor } from './freshness';

it.each([
  ['holidays', 300_000, 0],
  ['employee-birthdays', 300_000, 1],
  ['overview', 60_000, 1],
  ['employees', 60_000, 0],
  ['analytics', 60_000, 1],
  ['leave-requests', 30_000, 0],
  ['approvals', 20_000, 0],
  ['timesheets', 0, 0],
  ['expense-claims', 0, 0],
])('%s is fresh for %i ms and retried %i times', (entity, fresh, retries) => {
  expect(freshFor(entity)).toBe(fresh);
  expect(retriesFor(entity)).toBe(retries);
});
