import type { ReactNode } from 'react';
import { Check } from 'lucide-react';
import { UserAvatar, cn } from '@zentrova-one/ui';
import type { User } from '../../../app/api';
import { getUserDisplayName } from '../../../app/lib';

export interface PersonRowProps {
  userId: string;
  user: User | undefined;
  selected: boolean;
  /** Not selectable: shown with its note instead of a check box. */
  note?: ReactNode;
  toggle(): void;
}

/** One person in a pick list: avatar, name, e-mail, and a check box unless a note says why it is fixed. */
export function PersonRow({ userId, user, selected, note, toggle }: PersonRowProps) {
  const fixed = note !== undefined;
  return (
    <li role="option" aria-selected={selected} aria-disabled={fixed} tabIndex={fixed ? -1 : 0}
      onClick={() => !fixed && toggle()}
      onKeyDown={(e) => !fixed && (e.key === 'Enter' || e.key === ' ') && (e.preventDefault(), toggle())}
      className={cn('flex items-center gap-3 rounded-md px-2 py-1.5', fixed ? 'cursor-default' : 'cursor-pointer hover:bg-border/50', selected && !fixed && 'bg-primary/10')}>
      <UserAvatar user={user ?? { id: userId, email: '' }} className="size-7" />
      <div className="min-w-0 flex-1">
        <div className="truncate text-sm font-medium text-text">{getUserDisplayName(user, userId)}</div>
        {user?.email && <div className="truncate text-xs text-text-muted">{user.email}</div>}
      </div>
      {fixed ? note : (
        <span aria-hidden className={cn('flex size-5 items-center justify-center rounded border border-border', selected && 'border-primary bg-primary text-white')}>
          {selected && <Check className="size-3.5" />}
        </span>
      )}
    </li>
  );
}
