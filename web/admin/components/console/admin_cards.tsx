// The small cards every console section is built from: section header, stat tile, panel and link card.
import type { ReactNode } from 'react';
import { ChevronRight, type LucideIcon } from 'lucide-react';
import { Card, Skeleton } from '@zentrova-one/ui';

export type AdminTone = 'primary' | 'success' | 'warning' | 'error' | 'info';

const TONE_CLASSES: Record<AdminTone, string> = {
  primary: 'text-primary',
  success: 'text-success',
  warning: 'text-warning',
  error: 'text-error',
  info: 'text-info',
};

export function AdminSectionHeader({ title, description, actions }: { title: string; description?: string; actions?: ReactNode }) {
  return (
    <div className="flex flex-wrap items-start justify-between gap-3">
      <div>
        <h2 className="text-lg font-semibold text-text">{title}</h2>
        {description && <p className="text-sm text-text-muted">{description}</p>}
      </div>
      {actions && <div className="flex gap-2">{actions}</div>}
    </div>
  );
}

export interface AdminStatCardProps {
  icon: LucideIcon;
  label: string;
  value: ReactNode;
  hint?: ReactNode;
  tone?: AdminTone;
  loading?: boolean;
  onClick?: () => void;
}

export function AdminStatCard({ icon: Icon, label, value, hint, tone = 'primary', loading, onClick }: AdminStatCardProps) {
  const body = (
    <>
      <div className="flex items-center gap-2 text-sm text-text-muted">
        <Icon className={`h-4 w-4 ${TONE_CLASSES[tone]}`} aria-hidden />
        <span>{label}</span>
        {onClick && <ChevronRight className="ml-auto h-4 w-4" aria-hidden />}
      </div>
      {loading ? <Skeleton className="mt-2 h-7 w-16" /> : <div className="mt-1 text-2xl font-semibold text-text">{value}</div>}
      {hint && !loading && <div className="text-xs text-text-muted">{hint}</div>}
    </>
  );
  return (
    <Card className="p-3">
      {onClick ? (
        <button type="button" className="w-full text-left" onClick={onClick} aria-label={label}>
          {body}
        </button>
      ) : (
        <div role="group" aria-label={label}>
          {body}
        </div>
      )}
    </Card>
  );
}

export function AdminPanelCard({ title, icon: Icon, badge, actions, children }: { title: string; icon?: LucideIcon; badge?: ReactNode; actions?: ReactNode; children: ReactNode }) {
  return (
    <Card className="flex flex-col gap-3">
      <section aria-label={title} className="flex flex-col gap-3">
        <div className="flex items-center gap-2">
          {Icon && <Icon className="h-4 w-4 text-text-muted" aria-hidden />}
          <h3 className="font-medium text-text">{title}</h3>
          {badge}
          {actions && <div className="ml-auto flex gap-2">{actions}</div>}
        </div>
        {children}
      </section>
    </Card>
  );
}

export function AdminLinkCard({ icon: Icon, title, description, onClick }: { icon: LucideIcon; title: string; description: string; onClick: () => void }) {
  return (
    <Card className="p-3">
      <button type="button" className="flex w-full items-start gap-3 text-left" onClick={onClick}>
        <Icon className="mt-0.5 h-5 w-5 text-primary" aria-hidden />
        <span>
          <span className="block font-medium text-text">{title}</span>
          <span className="block text-sm text-text-muted">{description}</span>
        </span>
        <ChevronRight className="ml-auto h-4 w-4 text-text-muted" aria-hidden />
      </button>
    </Card>
  );
}
