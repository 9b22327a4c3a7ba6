/**
 * Waiting and timers behind one seam, so retry and refresh schedules can be
 * checked in tests without real time passing.
 */
export interface Clock {
  now(): number;
  sleep(ms: number): Promise<void>;
  setTimer(callback: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

export const realClock: Clock = {
  now: () => Date.now(),
  sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
  setTimer: (callback, ms) => setTimeout(callback, ms),
  clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

let current: Clock = realClock;

export function clock(): Clock {
  return current;
}

/** Replaces the clock (tests); null restores the real one. */
export function setClock(next: Clock | null): void {
  current = next ?? realClock;
}
