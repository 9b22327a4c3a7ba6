import { useCallback, useMemo } from 'react';
import { homeRoleClass } from '@zentrova-one/authorization';
import { visibleAdminSections } from '../../../admin/lib/section_catalogue';
import { useWorkspaces } from '../../../admin/queries';
import { createDirectChannel } from '../../../messaging/api';
import { canAccessView, setActiveViewByName, useAppStore, type ViewId } from '../../navigation';
import { usePermissionContext } from '../../permissions';
import { toastError } from '@zentrova-one/ui';
import { navigationFor } from '../lib/nav_groups';
import { viewLabel } from '../lib/view_labels';
import { useMemberDirectory } from '../../../admin';
import { useFrameChannels } from '../use_frame_data';
import { listedProjects } from '../../../projects/lib/project_rules';
import { useProjects } from '../../../projects/queries';
import { adminSectionEntries, channelEntries, directChannelWith, fileEntries, meetingEntries, memberEntries, projectEntries, type PaletteEntry } from './search_entries';
import { usePaletteRecords } from './use_palette_records';

/** Views every member may reach that the navigation column does not list. */
const PALETTE_EXTRA_VIEWS: readonly ViewId[] = ['ai', 'help', 'inbox', 'settings'];

export const PALETTE_SOURCE_TEXT = { directFailed: "Couldn't open the conversation." };

/**
 * What the palette offers besides the server: the member's views, channels and
 * fellow members, the admin sections it may see, and how a chosen entry opens.
 */
export function usePaletteSources() {
  const { user } = usePermissionContext();
  const { channels, nameOf } = useFrameChannels();
  const directory = useMemberDirectory();
  const projects = useProjects();
  const activeWorkspaceId = useAppStore((s) => s.activeWorkspaceId);
  const { meetings, files } = usePaletteRecords(user);

  const localEntries = useMemo<PaletteEntry[]>(() => {
    const column = navigationFor({ user, roleClass: homeRoleClass(user) });
    const items = [...column.top, ...column.bottom].flatMap((g) => g.items).map((i) => ({ view: i.view, label: i.label }));
    const listed = new Set(items.map((i) => i.view));
    const extra = PALETTE_EXTRA_VIEWS.filter((view) => !listed.has(view)).map((view) => ({ view, label: '' }));
    const views = [...items, ...extra]
      .filter((i) => canAccessView(user, i.view))
      .map<PaletteEntry>((i) => ({ id: i.view, type: 'View', title: i.label || viewLabel(i.view), subtitle: 'Open view', view: i.view }));
    const workspaceProjects = listedProjects(projects.data).filter((p) => !activeWorkspaceId || !p.workspaceId || p.workspaceId === activeWorkspaceId);
    return [
      ...channelEntries(channels, nameOf), ...projectEntries(workspaceProjects), ...meetingEntries(meetings), ...fileEntries(files),
      ...memberEntries(directory.options), ...views,
    ];
  }, [user, channels, nameOf, directory.options, projects.data, activeWorkspaceId, meetings, files]);

  const adminEntries = useMemo(
    () => (canAccessView(user, 'admin') ? adminSectionEntries(visibleAdminSections(user)) : []),
    [user],
  );

  const canOpen = useCallback((view: string) => canAccessView(user, view), [user]);

  const openEntry = useCallback(
    async (entry: PaletteEntry) => {
      const store = useAppStore.getState();
      if (entry.userId) {
        try {
          const channel = directChannelWith(channels, user?.id, entry.userId) ?? (await createDirectChannel([entry.userId]));
          store.setActiveView('dm', { channelId: channel.id });
        } catch (error) {
          toastError(error, PALETTE_SOURCE_TEXT.directFailed);
        }
        return;
      }
      const { workspaceId, ...params } = entry.params ?? {};
      if (workspaceId) store.setActiveWorkspace(workspaceId);
      setActiveViewByName(entry.view, params);
    },
    [channels, user?.id],
  );

  const workspaces = useWorkspaces();
  const authors = useMemo(() => directory.options.map((o) => ({ id: o.userId, name: o.name })), [directory.options]);

  return { localEntries, adminEntries, canOpen, openEntry, workspaces: workspaces.data ?? [], authors };
}
