import { Badge, type BadgeVariant } from './badge';

export const STATUS_BADGE_TEXT = {
  unknown: 'unknown',
  awaitingHr: 'awaiting hr',
};

const STATUS_VARIANTS: Readonly<Record<string, BadgeVariant>> = {
  active: 'success',
  approved: 'success',
  present: 'success',
  paid: 'success',
  completed: 'success',
  pending: 'warning',
  requested: 'warning',
  draft: 'warning',
  processing: 'warning',
  manager_approved: 'warning',
  rejected: 'error',
  cancelled: 'error',
  inactive: 'error',
  absent: 'error',
  terminated: 'error',
};

/** The badge variant and text of a record's status (compared in lower case). */
export function statusBadgeLook(status: string | null | undefined): { variant: BadgeVariant; label: string } {
  if (!status) return { variant: 'secondary', label: STATUS_BADGE_TEXT.unknown };
  const key = status.toLowerCase();
  const variant = Object.hasOwn(STATUS_VARIANTS, key) ? STATUS_VARIANTS[key]! : 'secondary';
  return { variant, label: key === 'manager_approved' ? STATUS_BADGE_TEXT.awaitingHr : status };
}

export function StatusBadge({ status }: { status?: string | null }) {
  const { variant, label } = statusBadgeLook(status);
  return <Badge variant={variant}>{label}</Badge>;
}
