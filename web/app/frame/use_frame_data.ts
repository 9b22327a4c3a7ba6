import { useCallback, useMemo } from 'react';
import { useWorkspaces } from '../../admin/queries';
import type { Workspace } from '../../admin/types';
import { useChannels } from '../../messaging/queries';
import type { Channel } from '../../messaging/types';
import type { Organisation, User } from '../api/records';
import { getChannelDisplayName } from '../lib/display_names';
import { useAppStore } from '../navigation';
import { usePermissionContext } from '../permissions';
import { useUsers } from '../query/account_queries';

export interface FrameIdentity {
  me: User | undefined;
  organisation: Organisation | undefined;
  organisations: Organisation[];
}

export const FRAME_FALLBACK = { product: 'Zentrova One', slug: 'workspace', sidebarName: 'Workspace' };

/** The workspace's name: the active workspace's, else the organisation's first workspace's, else the organisation's, else `fallback`. */
export function workspaceName(
  organisation: Organisation | undefined,
  fallback = FRAME_FALLBACK.product,
  workspaces: readonly Pick<Workspace, 'id' | 'name'>[] = [],
  activeWorkspaceId: string | null = null,
): string {
  const active = workspaces.find((w) => w.id === activeWorkspaceId);
  return active?.name || workspaces[0]?.name || organisation?.name || fallback;
}

/** `workspaceName` over the organisation's workspaces and the active one. */
export function useWorkspaceName(organisation: Organisation | undefined, fallback = FRAME_FALLBACK.product): string {
  const activeWorkspaceId = useAppStore((s) => s.activeWorkspaceId);
  const workspaces = useWorkspaces(organisation?.id).data;
  return workspaceName(organisation, fallback, workspaces ?? [], activeWorkspaceId);
}

export function organisationSlugOf(organisation: Organisation | undefined): string {
  return organisation?.slug || FRAME_FALLBACK.slug;
}

/** The member's channels of the active workspace with their display names. */
export function useFrameChannels() {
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
