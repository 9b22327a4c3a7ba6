import { AlertTriangle, ArrowDown, ArrowUp, Flame } from 'lucide-react';
import { cn } from '@zentrova-one/ui';
import { QA_STATUS_TONES, type QaTone } from '../types';
import { qaStatusLabel } from '../rules';

const TONE_CLASSES: Record<QaTone | 'error-strong' | 'warning-strong', string> = {
  info: 'bg-info/15 text-info',
  primary: 'bg-primary/15 text-primary',
  mention: 'bg-mention/15 text-mention',
  warning: 'bg-warning/15 text-warning',
  'warning-strong': 'bg-warning/30 text-warning font-semibold',
  error: 'bg-error/15 text-error',
  'error-strong': 'bg-error/30 text-error font-semibold',
  success: 'bg-success/15 text-success',
  muted: 'bg-border/70 text-text-secondary',
};

export function QaChip({ tone, children, className }: { tone: keyof typeof TONE_CLASSES; children: React.ReactNode; className?: string }) {
  return <span data-tone={tone} className={cn('inline-flex items-center gap-1 rounded-full px-2 py-0.5 text-xs font-medium whitespace-nowrap capitalize', TONE_CLASSES[tone], className)}>{children}</span>;
}

/** A status under its label, in the tone of its status (muted for one outside the known set). */
export function QaStatusChip({ status, text }: { status: string; text?: string }) {
  return <QaChip tone={(QA_STATUS_TONES as Record<string, QaTone>)[status] ?? 'muted'}>{text ?? qaStatusLabel(status)}</QaChip>;
}

const PRIORITY_LOOK: Record<string, { tone: keyof typeof TONE_CLASSES; icon: typeof Flame }> = {
  urgent: { tone: 'error-strong', icon: Flame },
  high: { tone: 'error', icon: ArrowUp },
  medium: { tone: 'warning-strong', icon: AlertTriangle },
  low: { tone: 'warning', icon: ArrowDown },
};

export function QaPriorityChip({ priority }: { priority: string }) {
  const look = PRIORITY_LOOK[priority] ?? { tone: 'muted' as const, icon: AlertTriangle };
  const Icon = look.icon;
  return <QaChip tone={look.tone}><Icon aria-hidden className="size-3" />{priority}</QaChip>;
}

const SEVERITY_TONES: Record<string, keyof typeof TONE_CLASSES> = { blocker: 'error-strong', critical: 'error', major: 'warning', minor: 'primary', trivial: 'muted' };
export const QaSeverityChip = ({ severity }: { severity: string }) => <QaChip tone={SEVERITY_TONES[severity] ?? 'muted'}>{severity}</QaChip>;

/** Priority tones of the detail view. */
const DETAIL_PRIORITY_TONES: Record<string, keyof typeof TONE_CLASSES> = { urgent: 'error', high: 'warning', medium: 'primary', low: 'muted' };
export const QaDetailPriorityChip = ({ priority }: { priority: string }) => <QaChip tone={DETAIL_PRIORITY_TONES[priority] ?? 'muted'}>{priority}</QaChip>;
