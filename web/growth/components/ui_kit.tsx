/**
 * The small kit every growth screen draws with: a thin layer over the project's UI kit (buttons,
 * badges, cards, dialogs, states) in the engine's own variants and tones.
 */
import type { ComponentProps, ReactNode } from 'react';
import { Loader2 } from 'lucide-react';
import { Badge, Button, Dialog, DialogContent, DialogTitle, EmptyState, ErrorState, cn, type ButtonProps } from '@zentrova-one/ui';
import type { GrowthTone } from '../lib/values';

export const GROWTH_UI_TEXT = { loading: 'Loading…', error: 'Something went wrong', retry: 'Retry', close: 'Close' };

export function GrowthPageHeader({ title, subtitle, actions }: { title: ReactNode; subtitle?: ReactNode; actions?: ReactNode }) {
  return (
    <header className="mb-4 flex flex-wrap items-start justify-between gap-3">
      <div className="min-w-0">
        <h1 className="truncate text-xl font-semibold text-text">{title}</h1>
        {subtitle && <p className="truncate text-sm text-text-secondary">{subtitle}</p>}
      </div>
      {actions && <div className="flex flex-wrap items-center gap-2">{actions}</div>}
    </header>
  );
}

export type GrowthButtonVariant = 'primary' | 'secondary' | 'ghost' | 'danger' | 'success' | 'warning';

const VARIANTS: Record<GrowthButtonVariant, { variant: ButtonProps['variant']; className?: string }> = {
  primary: { variant: 'default' },
  secondary: { variant: 'secondary' },
  ghost: { variant: 'ghost' },
  danger: { variant: 'destructive' },
  success: { variant: 'default', className: 'bg-success hover:bg-success/90 text-white' },
  warning: { variant: 'default', className: 'bg-warning hover:bg-warning/90 text-white' },
};

export function GrowthButton({ tone = 'primary', size = 'sm', className, ...props }: Omit<ButtonProps, 'variant'> & { tone?: GrowthButtonVariant }) {
  const look = VARIANTS[tone];
  return <Button variant={look.variant} size={size} className={cn(look.className, className)} {...props} />;
}

const TONES: Record<GrowthTone, string> = {
  neutral: 'bg-border/70 text-text-secondary',
  blue: 'bg-primary/15 text-primary',
  purple: 'bg-primary/15 text-primary',
  green: 'bg-success/15 text-success',
  amber: 'bg-warning/15 text-warning',
  red: 'bg-error/15 text-error',
  gray: 'bg-border/50 text-text-muted',
};

export function GrowthBadge({ tone = 'neutral', className, ...props }: ComponentProps<'span'> & { tone?: GrowthTone }) {
  return <Badge variant="secondary" data-tone={tone} className={cn(TONES[tone], className)} {...props} />;
}

export function GrowthCard({ title, actions, children, className }: { title?: ReactNode; actions?: ReactNode; children: ReactNode; className?: string }) {
  return (
    <section className={cn('rounded-lg border border-border bg-surface p-4', className)}>
      {(title || actions) && (
        <div className="mb-3 flex items-center justify-between gap-2">
          {title && <h2 className="text-sm font-semibold text-text">{title}</h2>}
          {actions}
        </div>
      )}
      {children}
    </section>
  );
}

export function FieldLabel({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="flex flex-col gap-1 text-xs font-medium text-text-secondary">
      {label}
      {children}
    </label>
  );
}

const CONTROL = 'h-9 rounded-md border border-border bg-surface px-2 text-sm text-text';

export function TextInput(props: ComponentProps<'input'>) {
  return <input {...props} className={cn(CONTROL, props.className)} />;
}

export function TextArea(props: ComponentProps<'textarea'>) {
  return <textarea {...props} className={cn('min-h-20 rounded-md border border-border bg-surface p-2 text-sm text-text', props.className)} />;
}

export function SelectInput(props: ComponentProps<'select'>) {
  return <select {...props} className={cn(CONTROL, props.className)} />;
}

export function LoadingBlock() {
  return (
    <div role="status" className="flex items-center justify-center gap-2 py-10 text-sm text-text-secondary">
      <Loader2 aria-hidden className="size-4 animate-spin" />
      {GROWTH_UI_TEXT.loading}
    </div>
  );
}

export function ErrorBlock({ error, onRetry }: { error: unknown; onRetry?: () => void }) {
  const message = error instanceof Error && error.message ? error.message : GROWTH_UI_TEXT.error;
  return <ErrorState message={message} onRetry={onRetry} />;
}

export function EmptyBlock({ title, hint, action }: { title: string; hint?: string; action?: ReactNode }) {
  return <EmptyState title={title} description={hint} action={action} />;
}

export function GrowthDialog({ open, onClose, title, wide, children }: { open: boolean; onClose: () => void; title: ReactNode; wide?: boolean; children: ReactNode }) {
  return (
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      <DialogContent className={cn('max-h-[85vh]', wide ? 'max-w-lg md:max-w-3xl' : 'max-w-lg')}>
        <DialogTitle className="mb-4 text-lg font-semibold">{title}</DialogTitle>
        {children}
      </DialogContent>
    </Dialog>
  );
}

export function GrowthTabs<T extends string>({ tabs, active, onChange }: { tabs: ReadonlyArray<{ id: T; label: string; count?: number }>; active: T; onChange: (id: T) => void }) {
  return (
    <div role="tablist" className="mb-4 flex gap-4 overflow-x-auto border-b border-border">
      {tabs.map((t) => (
        <button
          key={t.id}
          type="button"
          role="tab"
          aria-selected={t.id === active}
          onClick={() => onChange(t.id)}
          className={cn('-mb-px border-b-2 px-1 py-2 text-sm whitespace-nowrap', t.id === active ? 'border-primary font-medium text-text' : 'border-transparent text-text-secondary hover:text-text')}
        >
          {t.label}
          {t.count !== undefined && ` (${t.count})`}
        </button>
      ))}
    </div>
  );
}

/** A bar filled to `value` percent, clamped to 0..100. */
export function ProgressBar({ value, className }: { value: number; className?: string }) {
  const width = Math.min(100, Math.max(0, Number.isFinite(value) ? value : 0));
  return (
    <div className="h-2 w-full overflow-hidden rounded-full bg-border/60">
      <div className={cn('h-full rounded-full bg-primary', className)} style={{ width: `${width}%` }} />
    </div>
  );
}
