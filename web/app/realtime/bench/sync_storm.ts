// 100 `sync` events a second against ten mounted HR queries, each answered after a simulated
// round trip: how many requests go out, how many are in flight per key at most, and how
// stale the data is when the burst ends. Compares the plain invalidation (a refetch cancels
// the running one and sends again) with the sync refresher the realtime connection uses.
// Run: npm run bench:hr-sync -w web
import { QueryClient, QueryObserver } from '@tanstack/query-core';
import { createSyncRefresher } from '../sync_refresh';
import { syncKeys } from '../sync_tags';

const KEYS = 10;
const EVENTS_PER_SECOND = 100;
const SECONDS = 5;
const ROUND_TRIP_MS = Number(process.env.ROUND_TRIP_MS ?? 40);

async function run(mode: 'plain' | 'refresher') {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: 0 } } });
  let sent = 0;
  let answered = 0;
  let maxInFlight = 0;
  const inFlight = new Map<string, number>();
  let serverVersion = 0;
  const seen = new Map<string, number>();
  const offs = Array.from({ length: KEYS }, (_, i) => {
    const key = ['hrms', `family-${i}`, 'org-1', {}];
    const observer = new QueryObserver(client, {
      queryKey: key,
      queryFn: async () => {
        const id = String(i);
        sent += 1;
        inFlight.set(id, (inFlight.get(id) ?? 0) + 1);
        maxInFlight = Math.max(maxInFlight, inFlight.get(id)!);
        const version = serverVersion;
        await new Promise((r) => setTimeout(r, ROUND_TRIP_MS));
        inFlight.set(id, inFlight.get(id)! - 1);
        answered += 1;
        return version;
      },
    });
    return observer.subscribe((result) => {
      if (typeof result.data === 'number') seen.set(String(i), result.data);
    });
  });
  await new Promise((r) => setTimeout(r, ROUND_TRIP_MS * 2));
  sent = 0;
  answered = 0;
  const refresher = createSyncRefresher(client);
  const started = performance.now();
  for (let n = 0; n < EVENTS_PER_SECOND * SECONDS; n += 1) {
    serverVersion += 1;
    for (const queryKey of syncKeys('hrms.leave-requests', null, 'org-1')) {
      if (mode === 'plain') void client.invalidateQueries({ queryKey });
      else void refresher.invalidate(queryKey);
    }
    const due = started + ((n + 1) * 1000) / EVENTS_PER_SECOND;
    await new Promise((r) => setTimeout(r, Math.max(0, due - performance.now())));
  }
  const burstEnd = performance.now();
  while ([...seen.values()].some((v) => v !== serverVersion) || [...inFlight.values()].some((c) => c > 0)) {
    await new Promise((r) => setTimeout(r, 1));
    if (performance.now() - burstEnd > 5000) break;
  }
  const settled = performance.now() - burstEnd;
  refresher.dispose();
  offs.forEach((off) => off());
  client.clear();
  return { mode, sent, answered, perKeyPerSecond: +(sent / KEYS / SECONDS).toFixed(1), maxInFlightPerKey: maxInFlight, settledAfterBurstMs: Math.round(settled), allCurrent: [...seen.values()].every((v) => v === serverVersion) };
}

const rows = [];
for (const mode of ['plain', 'refresher'] as const) rows.push(await run(mode));
console.log(`${EVENTS_PER_SECOND} sync/s for ${SECONDS} s, ${KEYS} mounted queries, ${ROUND_TRIP_MS} ms round trip`);
console.table(rows);
