import { useEffect, useState } from 'react';

export const PRESENCE_CLOCK_MS = 30_000;

/** The current time, renewed every 30 s so presence entries age on screen. */
export function useClock(intervalMs = PRESENCE_CLOCK_MS): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), intervalMs);
    return () => clearInterval(timer);
  }, [intervalMs]);
  return now;
}
