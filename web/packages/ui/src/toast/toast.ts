import { toastStore, type ToastKind } from './toast_store';
import { uiKitSettings } from '../ui_kit_settings';

export const TOAST_ERROR_FALLBACK = 'Something went wrong. Please try again.';

/** Default window within which `toastErrorThrottled` shows one text once. */
export const TOAST_THROTTLE_WINDOW_MS = 30000;

function show(kind: ToastKind) {
  return (message: string): string | null => toastStore.getState().add(kind, message);
}

/** Reports results and failures; an identical toast that is still showing is not stacked. */
export const toast = {
  error: show('error'),
  success: show('success'),
  info: show('info'),
};

/** An error toast in plain words made from any failure. */
export function toastError(error: unknown, fallback: string = TOAST_ERROR_FALLBACK): string | null {
  return toast.error(uiKitSettings.humanizeError(error, fallback));
}

const lastShownAt = new Map<string, number>();

/** Like `toastError`, but a text already shown less than `windowMs` ago is not shown again. */
export function toastErrorThrottled(
  error: unknown,
  windowMs: number = TOAST_THROTTLE_WINDOW_MS,
  fallback: string = TOAST_ERROR_FALLBACK,
): string | null {
  const message = uiKitSettings.humanizeError(error, fallback);
  const key = `error:${message}`;
  const now = Date.now();
  const last = lastShownAt.get(key);
  if (last !== undefined && now - last < windowMs) return null;
  lastShownAt.set(key, now);
  return toast.error(message);
}

/** Forgets what `toastErrorThrottled` has shown (tests and sign-out). */
export function resetToastThrottle(): void {
  lastShownAt.clear();
}
