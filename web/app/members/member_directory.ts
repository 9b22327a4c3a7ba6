import type { User } from '../api';
import { getUserDisplayName } from '../lib';
import { isExternalRole, roleLabel, type Member } from './directory_records';
import type { MemberOption } from './member_option';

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
