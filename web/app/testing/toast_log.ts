import { toastStore, type ToastKind } from '@zentrova-one/ui';

/** Every toast shown from now on, kept even after it has left the screen. */
export function recordToasts() {
  const shown: Array<{ kind: ToastKind; message: string }> = [];
  const seen = new Set<string>();
  toastStore.getState().clear();
  const stop = toastStore.subscribe((state) => {
    for (const t of state.toasts) {
      if (seen.has(t.id)) continue;
      seen.add(t.id);
      shown.push({ kind: t.kind, message: t.message });
    }
  });
  return {
    of: (kind: ToastKind) => shown.filter((t) => t.kind === kind).map((t) => t.message),
    all: () => shown.map((t) => t.message),
    stop,
  };
}
