import type { ReactNode } from 'react';
import { Badge, cn } from '@zentrova-one/ui';
import type { Member } from '../../../app/members';
import type { User } from '../../../app/api';
import { getUserDisplayName } from '../../../app/lib';

/** "External" for client and external roles, else the role's name. */
export function memberBadge(member: Member, externalLabel: string): string {
  return /client|external/i.test(member.role.name) ? externalLabel : member.role.name.replace(/_/g, ' ');
}

/** A check box row of an organisation member, with a badge. */
export function MemberCheckRow(props: {
  member: Member;
  users: ReadonlyMap<string, User>;
  checked: boolean;
  disabled?: boolean;
  badge: string;
  onToggle(): void;
  trailing?: ReactNode;
}) {
  const user = props.users.get(props.member.userId);
  const name = getUserDisplayName(user);
  return (
    <label className={cn('flex items-center gap-2 rounded-md px-2 py-1.5 text-sm', props.disabled ? 'opacity-60' : 'cursor-pointer hover:bg-border/40')}>
      <input type="checkbox" checked={props.checked} disabled={props.disabled} onChange={props.onToggle} className="size-4 accent-primary" />
      <span className="flex size-7 shrink-0 items-center justify-center rounded-full bg-border text-xs font-semibold">{name.charAt(0).toUpperCase()}</span>
      <span className="min-w-0 flex-1">
        <span className="block truncate text-text">{name}</span>
        {user?.email && <span className="block truncate text-xs text-text-muted">{user.email}</span>}
      </span>
      <Badge variant="secondary">{props.badge}</Badge>
      {props.trailing}
    </label>
  );
}

export const toggled = (ids: readonly string[], id: string) => (ids.includes(id) ? ids.filter((x) => x !== id) : [...ids, id]);
