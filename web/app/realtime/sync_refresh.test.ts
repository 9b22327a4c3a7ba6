import { QueryClient, QueryObserver } from '@tanstack/react-query';
import { createSyncRefresher } from './sync_refresh';

/** A mounted query whose answers the test releases one by one. */
function mounted(client: QueryClient, key: unknown[]) {
  const pending: Array<() => void> = [];
  let calls = 0;
  const observer = new QueryObserver(client, {
    queryKey: key,
    queryFn: () => {
      calls += 1;
      return new Promise<number>((resolve) => pending.push(() => resolve(calls)));
    },
  });
  const off = observer.subscribe(() => {});
  return { calls: () => calls, inFlight: () => pending.length, release: async () => { pending.shift()?.(); await new Promise((r) => setTimeout(r, 0)); }, off };
}

it('a burst of events during a fetch keeps that request and fetches once more after it', async () => {
  const client = new QueryClient();
  const refresher = createSyncRefresher(client);
  const q = mounted(client, ['hrms', 'leave-requests', 'o1', {}]);
  await q.release();
  void refresher.invalidate(['hrms']);
  expect(q.calls()).toBe(2);
  for (let i = 0; i < 20; i += 1) void refresher.invalidate(['hrms']);
  expect(q.calls()).toBe(2);
  expect(q.inFlight()).toBe(1);
  await q.release();
  expect(q.calls()).toBe(3);
  await q.release();
  expect(q.calls()).toBe(3);
  expect(q.inFlight()).toBe(0);
  refresher.dispose();
  q.off();
});

it('an event while idle refetches at once, once', async () => {
  const client = new QueryClient();
  const refresher = createSyncRefresher(client);
  const q = mounted(client, ['hrms', 'overview', 'o1']);
  await q.release();
  void refresher.invalidate(['hrms']);
  expect(q.calls()).toBe(2);
  await q.release();
  expect(q.calls()).toBe(2);
  refresher.dispose();
  q.off();
});
