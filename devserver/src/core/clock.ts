/**
 * The server's one clock. Tests fix "now" through the test control; every area that keeps
 * time (HR dates, e-mail snoozes and scheduled sends) reads it here, so one setting moves all.
 */
type Listener = () => void;

let fixed: string | null = null;
const listeners = new Set<Listener>();

/** The current instant: the fixed one when a test set it, else the real time. */
export const clockNow = (): Date => (fixed ? new Date(fixed) : new Date());
export const clockNowIso = (): string => clockNow().toISOString();
export const clockNowMs = (): number => clockNow().getTime();

/** Fixes the clock at an instant, or lets it run again (null); listeners learn of the change. */
export function setClock(now: string | null): void {
  fixed = now ? new Date(now).toISOString() : null;
  for (const listener of listeners) listener();
}

/** Calls `listener` whenever the clock is set; answers how to stop. */
export function onClockChange(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
