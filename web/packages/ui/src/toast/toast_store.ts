import { createStore } from 'zustand/vanilla';

export type ToastKind = 'error' | 'success' | 'info';

export interface Toast {
  id: string;
  kind: ToastKind;
  message: string;
  /** Set once the toast has begun to slide out; it is removed when the slide ends. */
  leaving: boolean;
}

/** How long a toast stays before it slides out, by kind. */
export const TOAST_LIFETIME_MS: Readonly<Record<ToastKind, number>> = {
  error: 6000,
  success: 4000,
  info: 5000,
};

/** Length of the slide-out before a toast is removed. */
export const TOAST_EXIT_MS = 300;

interface ToastState {
  toasts: Toast[];
  /** Adds a toast unless one of the same kind and text is showing; answers its id, or null. */
  add: (kind: ToastKind, message: string) => string | null;
  /** Starts the slide-out of a toast; it is removed after it. */
  dismiss: (id: string) => void;
  /** Removes every toast at once and forgets its timers. */
  clear: () => void;
}

function makeToastId(): string {
  return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 8)}`;
}

const lifetimeTimers = new Map<string, ReturnType<typeof setTimeout>>();
const exitTimers = new Map<string, ReturnType<typeof setTimeout>>();

function forgetTimers(id: string): void {
  clearTimeout(lifetimeTimers.get(id));
  clearTimeout(exitTimers.get(id));
  lifetimeTimers.delete(id);
  exitTimers.delete(id);
}

export const toastStore = createStore<ToastState>()((set, get) => ({
  toasts: [],

  add: (kind, message) => {
    const showing = get().toasts.some((t) => !t.leaving && t.kind === kind && t.message === message);
    if (showing) return null;
    const id = makeToastId();
    set((s) => ({ toasts: [...s.toasts, { id, kind, message, leaving: false }] }));
    lifetimeTimers.set(
      id,
      setTimeout(() => get().dismiss(id), TOAST_LIFETIME_MS[kind]),
    );
    return id;
  },

  dismiss: (id) => {
    const toast = get().toasts.find((t) => t.id === id);
    if (!toast || toast.leaving) return;
    clearTimeout(lifetimeTimers.get(id));
    lifetimeTimers.delete(id);
    set((s) => ({ toasts: s.toasts.map((t) => (t.id === id ? { ...t, leaving: true } : t)) }));
    exitTimers.set(
      id,
      setTimeout(() => {
        exitTimers.delete(id);
        set((s) => ({ toasts: s.toasts.filter((t) => t.id !== id) }));
      }, TOAST_EXIT_MS),
    );
  },

  clear: () => {
    for (const t of get().toasts) forgetTimers(t.id);
    set({ toasts: [] });
  },
}));
