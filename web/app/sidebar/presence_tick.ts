import { useEffect, useState } from 'react';

/** How often presence dots in the sidebar are read again (an entry goes stale without news). */
export const PRESENCE_TICK_MS = 30_000;

/** Now, read again every `ms`, so stale presence turns offline without new events. */
export function useTick(ms: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), ms);
    return () => clearInterval(timer);
  }, [ms]);
  return now;
}
