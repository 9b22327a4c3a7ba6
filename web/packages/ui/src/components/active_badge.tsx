import { cn } from '../cn';
import { Badge } from './badge';

export const ACTIVE_BADGE_TEXT = { active: 'Active', inactive: 'Inactive' };

/** "Active" on green or "Inactive" on red, with a dot. */
export function ActiveBadge({ active }: { active: boolean }) {
  return (
    <Badge variant={active ? 'success' : 'error'}>
      <span aria-hidden className={cn('size-1.5 rounded-full', active ? 'bg-success' : 'bg-error')} />
      {active ? ACTIVE_BADGE_TEXT.active : ACTIVE_BADGE_TEXT.inactive}
    </Badge>
  );
}
