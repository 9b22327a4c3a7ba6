import { useContext, useEffect, useMemo, useState } from 'react';
import { homeRoleClass } from '@zentrova-one/authorization';
import { TooltipProvider } from '@zentrova-one/ui';
import { canAccessView, useAppStore } from '../navigation';
import { NotificationToastStack, useUnreadBadge } from '../notifications';
import { usePermissionContext } from '../permissions';
import { isDesktopShell } from '../platform/runtime';
import { RealtimeContext } from '../realtime/realtime_context';
import { useBrowserConnection } from './components/banners';
import { DesktopLayout } from './components/desktop_layout';
import { PhoneLayout } from './components/phone_layout';
import { chooseLayout, formFactorOf, platformOf, type FrameLayout } from './lib/layout_choice';
import { navigationFor } from './lib/nav_groups';
import { viewLabel } from './lib/view_labels';
import { channelEntries, type PaletteEntry } from './search/search_entries';
import { SearchPalette } from './search/search_palette';
import { CreateDialog } from './create/create_dialog';
import { useCreateDialogStore } from './create/create_dialog_store';
import { useFrameChannels, type FrameIdentity } from './use_frame_data';

const TOOLTIP_DELAY_MS = 300;

function currentLayout(): FrameLayout {
  const ua = typeof navigator !== 'undefined' ? navigator.userAgent : '';
  return chooseLayout(platformOf(ua, isDesktopShell()), formFactorOf(ua, window.innerWidth));
}

function useLayout(): FrameLayout {
  const [layout, setLayout] = useState(currentLayout);
  useEffect(() => {
    const follow = () => setLayout(currentLayout());
    window.addEventListener('resize', follow);
    return () => window.removeEventListener('resize', follow);
  }, []);
  return layout;
}

/** What the palette can offer without asking the server: the member's views and channels. */
function useLocalEntries(): PaletteEntry[] {
  const { user } = usePermissionContext();
  const { channels, nameOf } = useFrameChannels();
  return useMemo(() => {
    const column = navigationFor({ user, roleClass: homeRoleClass(user) });
    const views = [...column.top, ...column.bottom]
      .flatMap((g) => g.items)
      .filter((i) => canAccessView(user, i.view))
      .map<PaletteEntry>((i) => ({ id: i.view, type: 'View', title: i.label || viewLabel(i.view), subtitle: 'Open view', view: i.view }));
    return [...channelEntries(channels, nameOf), ...views];
  }, [user, channels, nameOf]);
}

function openEntry(entry: PaletteEntry): void {
  const store = useAppStore.getState();
  const { workspaceId, ...params } = entry.params ?? {};
  if (workspaceId) store.setActiveWorkspace(workspaceId);
  store.setActiveView(entry.view, params);
}

/** The workspace frame: one layout by device, the search palette and the notification cards. */
export function MainApp(identity: FrameIdentity) {
  const layout = useLayout();
  const unread = useUnreadBadge();
  useBrowserConnection();
  const realtime = useContext(RealtimeContext);
  const reconnect = () => realtime?.reconnect();
  const searchOpen = useAppStore((s) => s.searchOpen);
  const organisationId = useAppStore((s) => s.organisationId);
  const localEntries = useLocalEntries();
  const createKind = useCreateDialogStore((s) => s.kind);

  return (
    <TooltipProvider delayDuration={TOOLTIP_DELAY_MS}>
      <div data-testid="workspace" className="contents">
        {layout === 'desktop' ? (
          <DesktopLayout identity={identity} unread={unread} onReconnect={reconnect} />
        ) : (
          <PhoneLayout identity={identity} unread={unread} tablet={layout === 'tablet'} onReconnect={reconnect} />
        )}
        <SearchPalette
          open={searchOpen}
          onOpenChange={(open) => useAppStore.getState().setSearchOpen(open)}
          organisationId={organisationId}
          localEntries={localEntries}
          onChoose={openEntry}
        />
        <CreateDialog kind={createKind} onClose={() => useCreateDialogStore.getState().close()} />
        <NotificationToastStack />
      </div>
    </TooltipProvider>
  );
}
