import { isExternalRole, roleLabel } from '../../../admin/lib/roles';
import type { Member } from '../../../admin/types';
import type { User } from '../../api/records';
import { getUserDisplayName } from '../../lib/display_names';

/** One organisation member as pickers and the palette show it. */
export interface MemberOption {
  userId: string;
  name: string;
  email: string;
  roleName: string;
  external: boolean;
}

/** Whether a role name marks a member from outside the organisation ("client" or "external", any case). */
export function isExternalRoleName(name: string | null | undefined): boolean {
  return /client|external/i.test(name ?? '');
}

/** The organisation's members except the member, named by their user records, in name order. */
export function memberOptions(
  members: readonly Member[],
  usersById: Readonly<Record<string, User | undefined>>,
  ownUserId: string | null | undefined,
): MemberOption[] {
  const seen = new Set<string>();
  const options: MemberOption[] = [];
  for (const m of members) {
    if (m.userId === ownUserId || seen.has(m.userId)) continue;
    seen.add(m.userId);
    const user = usersById[m.userId];
    options.push({
      userId: m.userId,
      name: getUserDisplayName(user, 'Member'),
      email: user?.email ?? '',
      roleName: roleLabel(m.role?.name ?? ''),
      external: m.isGuest === true || (m.role ? isExternalRole(m.role) : false),
    });
  }
  return options.sort((a, b) => a.name.localeCompare(b.name));
}

/** The options whose name, e-mail or role holds the query (all for a blank query). */
export function filterMemberOptions(options: readonly MemberOption[], query: string): MemberOption[] {
  const needle = query.trim().toLowerCase();
  if (!needle) return [...options];
  return options.filter((o) => `${o.name}\n${o.email}\n${o.roleName}`.toLowerCase().includes(needle));
}
