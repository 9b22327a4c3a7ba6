import { DEFAULT_ERROR_MESSAGE, humanizeError } from '../api';

/**
 * The seam through which the query cache reports failures. The start-up code
 * points it at the UI kit's toasts (`setErrorToaster({ toastError,
 * toastErrorThrottled })` from `@zentrova-one/ui`); until then a small
 * stand-in applies the same words and the same 30-second throttle and writes
 * the sentence to the console.
 */
export interface ErrorToaster {
  toastError(error: unknown, fallback?: string): void;
  toastErrorThrottled(error: unknown, windowMs?: number, fallback?: string): void;
}

const THROTTLE_MS = 30_000;

function createConsoleToaster(now: () => number = Date.now): ErrorToaster {
  const lastShown = new Map<string, number>();
  const show = (text: string) => console.warn(text);
  return {
    toastError: (error, fallback = DEFAULT_ERROR_MESSAGE) => show(humanizeError(error, fallback)),
    toastErrorThrottled: (error, windowMs = THROTTLE_MS, fallback = DEFAULT_ERROR_MESSAGE) => {
      const text = humanizeError(error, fallback);
      const last = lastShown.get(text);
      if (last !== undefined && now() - last < windowMs) return;
      lastShown.set(text, now());
      show(text);
    },
  };
}

let toaster: ErrorToaster = createConsoleToaster();

export function errorToaster(): ErrorToaster {
  return toaster;
}

/** Points error reporting at the real toasts (or a fake in tests); null restores the stand-in. */
export function setErrorToaster(next: ErrorToaster | null): void {
  toaster = next ?? createConsoleToaster();
}

/** Error toast for a failure, with `humanizeError`'s words. */
export function notifyError(error: unknown, fallback: string = DEFAULT_ERROR_MESSAGE): void {
  toaster.toastError(error, fallback);
}

/** The same, shown at most once per 30 s for one text (query failures). */
export function notifyErrorThrottled(error: unknown, fallback: string = DEFAULT_ERROR_MESSAGE): void {
  toaster.toastErrorThrottled(error, THROTTLE_MS, fallback);
}
