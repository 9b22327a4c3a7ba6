import { useEffect, useState } from 'react';
import { useStore } from 'zustand';
import { CircleAlert, CircleCheck, Info, X } from 'lucide-react';
import { cn } from '../cn';
import { toastStore, type Toast, type ToastKind } from './toast_store';

export const TOASTER_TEXT = {
  dismiss: 'Dismiss',
  region: 'Notifications',
};

const KIND_ICON: Record<ToastKind, typeof Info> = {
  error: CircleAlert,
  success: CircleCheck,
  info: Info,
};

const KIND_ACCENT: Record<ToastKind, string> = {
  error: 'text-error',
  success: 'text-success',
  info: 'text-info',
};

function ToastCard({ toast }: { toast: Toast }) {
  const [entered, setEntered] = useState(false);
  useEffect(() => {
    const frame = requestAnimationFrame(() => setEntered(true));
    return () => cancelAnimationFrame(frame);
  }, []);
  const Icon = KIND_ICON[toast.kind];
  const visible = entered && !toast.leaving;
  return (
    <div
      role={toast.kind === 'error' ? 'alert' : 'status'}
      data-kind={toast.kind}
      className={cn(
        'pointer-events-auto flex items-start gap-3 rounded-lg border border-border bg-surface-elevated p-3 text-sm text-text shadow-lg',
        'transition-all duration-300 ease-out',
        visible ? 'translate-x-0 opacity-100' : 'translate-x-[110%] opacity-0',
      )}
    >
      <Icon aria-hidden className={cn('mt-0.5 size-4 shrink-0', KIND_ACCENT[toast.kind])} />
      <p className="min-w-0 flex-1 break-words">{toast.message}</p>
      <button
        type="button"
        aria-label={TOASTER_TEXT.dismiss}
        onClick={() => toastStore.getState().dismiss(toast.id)}
        className="shrink-0 rounded p-0.5 text-text-muted hover:bg-border/60 hover:text-text"
      >
        <X aria-hidden className="size-4" />
      </button>
    </div>
  );
}

/** The stack of toasts at the bottom right, above everything. Mount once in the frame. */
export function Toaster() {
  const toasts = useStore(toastStore, (s) => s.toasts);
  return (
    <section
      aria-label={TOASTER_TEXT.region}
      className="pointer-events-none fixed right-4 bottom-4 z-[1000] flex w-80 flex-col gap-2"
    >
      {toasts.map((t) => (
        <ToastCard key={t.id} toast={t} />
      ))}
    </section>
  );
}
