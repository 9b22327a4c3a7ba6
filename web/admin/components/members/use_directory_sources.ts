// The sources of the members directory, each asked for only when the viewer may read it.
import { useMemo } from 'react';
import { useMembers, useRoles } from '../../../app/members';
import { usePermissions } from '../../../app/permissions';
import { useUsers } from '../../../app/query';
import { useAssets, useEmployees, useLeaveRequests } from '../../../hr';
import { useInvitations } from '../../queries';
import type { DirectorySources } from '../../lib/directory';

const NONE: never[] = [];

export function useDirectorySources() {
  const { can, canAny, user } = usePermissions();
  const manageUsers = can('admin.user.manage');
  const members = useMembers();
  const userIds = useMemo(() => [...new Set((members.data ?? []).map((m) => m.userId))].sort(), [members.data]);
  const users = useUsers(userIds);
  const roles = useRoles();
  const invitations = useInvitations(null, manageUsers);
  const employees = useEmployees({}, can('hrms.employee.view'));
  const assets = useAssets({}, canAny(['admin.asset.view', 'admin.asset.assign']));
  const leaves = useLeaveRequests({ status: 'approved' }, canAny(['hrms.leave.approve', 'hrms.leave.manage']));
  const sources: DirectorySources = useMemo(
    () => ({
      members: members.data ?? NONE,
      users: users.data ?? NONE,
      roles: roles.data ?? NONE,
      invitations: manageUsers ? (invitations.data ?? NONE) : NONE,
      employees: employees.data ?? NONE,
      assets: assets.data ?? NONE,
      leaves: leaves.data ?? NONE,
    }),
    [members.data, users.data, roles.data, invitations.data, employees.data, assets.data, leaves.data, manageUsers],
  );
  return {
    sources,
    viewerId: user?.id ?? null,
    rights: { manageUsers, assignAssets: can('admin.asset.assign') },
    loading: members.isPending || (userIds.length > 0 && users.isPending),
    error: members.isError ? { message: members.error.message, onRetry: () => void members.refetch() } : null,
  };
}
