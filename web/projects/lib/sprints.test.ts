import { sprintCompletion, sprintState } from './sprints';

const now = new Date(2026, 5, 10, 15, 30).getTime();

it.each([
  ['from tomorrow to next week', '2026-06-11', '2026-06-17', 'Upcoming'],
  ['that ended yesterday', '2026-06-01', '2026-06-09', 'Completed'],
  ['whose last day is today', '2026-06-01', '2026-06-10', 'Active'],
  ['that starts today', '2026-06-10', '2026-06-20', 'Active'],
] as const)('a sprint %s is %s', (_what, startDate, endDate, state) => {
  expect(sprintState({ startDate, endDate }, now)).toBe(state);
});

it.each([[0, 0, 0], [1, 3, 33], [2, 2, 100]])('%i of %i done is %i%', (done, total, pct) => expect(sprintCompletion(done, total)).toBe(pct));
