import { useCallback, useMemo } from 'react';
import { getChannelDisplayName } from '../../app/lib';
import { useAppStore } from '../../app/navigation';
import { usePermissionContext } from '../../app/permissions';
import { useUsers } from '../../app/query';
import { useChannels } from '../queries';
import type { Channel } from '../types';

/** The member's channels of the active workspace with their display names. */
export function useWorkspaceChannels() {
  const { user } = usePermissionContext();
  const activeWorkspaceId = useAppStore((s) => s.activeWorkspaceId);
  const channels = useChannels();
  const list = useMemo(
    () =>
      (channels.data ?? []).filter(
        (c) => !c.workspaceId || !activeWorkspaceId || c.workspaceId === activeWorkspaceId,
      ),
    [channels.data, activeWorkspaceId],
  );
  const otherIds = useMemo(() => {
    const ids = new Set<string>();
    for (const c of list) if (c.type === 'direct') for (const m of c.members) if (m.userId !== user?.id) ids.add(m.userId);
    return [...ids].sort();
  }, [list, user?.id]);
  const users = useUsers(otherIds);
  const usersById = useMemo(() => Object.fromEntries((users.data ?? []).map((u) => [u.id, u])), [users.data]);
  const nameOf = useCallback(
    (c: Pick<Channel, 'name' | 'type' | 'members'>) => getChannelDisplayName(c, user?.id, usersById),
    [user?.id, usersById],
  );
  return { channels: list, nameOf, isLoading: channels.isPending };
}
