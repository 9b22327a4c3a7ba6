import { useMemo } from 'react';
import { getUserDisplayName } from '../lib';
import { useUsers } from '../query';
import { useMemberDirectory } from './use_member_directory';

/** Names, e-mails and role names of the given people, from their users and the member directory. */
export function usePeople(userIds: readonly string[]) {
  const ids = useMemo(() => [...new Set(userIds)].sort(), [userIds]);
  const users = useUsers(ids);
  const directory = useMemberDirectory();
  return useMemo(() => {
    const byId = new Map((users.data ?? []).map((u) => [u.id, u]));
    const roles = new Map(directory.options.map((o) => [o.userId, o]));
    return {
      name: (id: string) => getUserDisplayName(byId.get(id), roles.get(id)?.name ?? 'Member'),
      email: (id: string) => byId.get(id)?.email ?? roles.get(id)?.email ?? '',
      role: (id: string) => roles.get(id)?.roleName ?? '',
      external: (id: string) => roles.get(id)?.external ?? false,
    };
  }, [users.data, directory.options]);
}
