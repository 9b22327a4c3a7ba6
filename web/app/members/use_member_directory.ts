import { useMemo } from 'react';
import { usePermissionContext } from '../permissions';
import { useUsers } from '../query';
import { useMembers } from './directory_queries';
import type { MemberOption } from './member_option';
import { memberOptions } from './member_directory';

/** The active organisation's members (except the member) with their names, for pickers and search. */
export function useMemberDirectory(): { options: MemberOption[]; isLoading: boolean; error: unknown } {
  const { user } = usePermissionContext();
  const members = useMembers();
  const ids = useMemo(() => [...new Set((members.data ?? []).map((m) => m.userId))].sort(), [members.data]);
  const users = useUsers(ids);
  const options = useMemo(() => {
    const byId = Object.fromEntries((users.data ?? []).map((u) => [u.id, u]));
    return memberOptions(members.data ?? [], byId, user?.id);
  }, [members.data, users.data, user?.id]);
  return { options, isLoading: members.isPending || (ids.length > 0 && users.isPending), error: members.error };
}
