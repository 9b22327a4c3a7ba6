import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

const post = (path: string, token: string, body: unknown = {}) => call(server, path, { method: 'POST', token, org: ACME, body });
const TRIP = { destination: 'Pune', purpose: 'Client visit', startDate: '2027-01-10', endDate: '2027-01-12', estimatedCost: 30000, advanceAmount: 10000 };

it('a trip is reviewed, booked with its advance, started, completed and settled against its claims', async () => {
  const mike = (await sessionFor(server, 'member')).accessToken;
  const owner = (await sessionFor(server, 'owner')).accessToken;
  const trip = await post('/hrms/travel/requests', mike, TRIP);
  expect(trip.body).toMatchObject({ status: 'submitted', advanceStatus: 'requested', employee: { firstName: 'Mike' }, expenses: [] });
  const path = `/hrms/travel/requests/${trip.body.id}`;
  expect((await post(`${path}/review`, mike, { action: 'approved' })).status).toBe(403);
  expect((await post(`${path}/book`, owner, {})).status).toBe(409);
  await post(`${path}/review`, owner, { action: 'approved' });
  expect((await post(`${path}/book`, owner, { bookingRef: 'PNR123', advanceDisbursed: true })).body).toMatchObject({ status: 'booked', advanceStatus: 'disbursed' });
  expect((await post(`${path}/transition`, mike, { status: 'completed' })).status).toBe(409);
  expect((await post(`${path}/transition`, mike, { status: 'in_progress' })).body.status).toBe('in_progress');
  expect((await post(`${path}/transition`, mike, { status: 'settled' })).status).toBe(400);
  await post(`${path}/transition`, mike, { status: 'completed' });
  for (const amount of [9000, 4500]) await post('/hrms/expenses/claims', mike, { title: 'Hotel', amount, expenseDate: '2027-01-11', reimbursementMethod: 'manual', travelRequestId: trip.body.id });
  const settled = await post(`${path}/settle`, owner);
  expect(settled.body).toMatchObject({ status: 'settled', advanceStatus: 'settled', settlement: { totalExpenses: 13500, advanceAmount: 10000, payableAmount: 3500 } });
  expect((await post(`${path}/settle`, owner)).status).toBe(409);
});

it.each([
  ['an end before its start', { endDate: '2027-01-01' }],
  ['no destination', { destination: ' ' }],
  ['a negative advance', { advanceAmount: -1 }],
])('a request with %s is refused and nothing kept', async (_name, change) => {
  const mike = (await sessionFor(server, 'member')).accessToken;
  expect((await post('/hrms/travel/requests', mike, { ...TRIP, ...change })).status).toBe(400);
  expect((await call(server, '/hrms/travel/requests', { token: mike, org: ACME })).body).toEqual([]);
});
