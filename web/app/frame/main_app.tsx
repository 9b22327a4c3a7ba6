import { lazy, Suspense, useContext, useEffect, useState } from 'react';
import { TooltipProvider } from '@zentrova-one/ui';
import { useAppStore } from '../navigation';
import { NotificationToastStack, useUnreadBadge } from '../notifications';
import { useViewport } from '../bridge';
import { RealtimeContext } from '../realtime';
import { useBrowserConnection } from './components/banners';
import { DesktopLayout } from './components/desktop_layout';
import { PhoneLayout } from './components/phone_layout';
import { layoutOf, type FrameLayout } from './lib/layout_choice';
import { SearchPalette } from './search/search_palette';
import { CreateDialogHost } from './create/create_dialog_host';
import { CREATE_ACTIONS } from './feature_registry';
import { registeredFrameOverlays, registeredFrameProviders } from './runtime_registry';
import { usePaletteSources } from './search/use_palette_sources';
import { useOrganisationTimeZone } from './components/use_frame_sync';
import { useTourStore } from './help/tour_store';
import type { FrameIdentity } from './use_frame_data';

const GuidedTour = lazy(() => import('./help/guided_tour').then((m) => ({ default: m.GuidedTour })));

const TOOLTIP_DELAY_MS = 300;

/** The layout for the device, recomputed with the viewport. */
function useLayout(): FrameLayout {
  return layoutOf(useViewport());
}

/** The workspace frame: one layout by device, the search palette and the notification cards. */
export function MainApp(identity: FrameIdentity) {
  const layout = useLayout();
  const unread = useUnreadBadge();
  useBrowserConnection();
  const realtime = useContext(RealtimeContext);
  const reconnect = () => realtime?.reconnect();
  useEffect(
    () =>
      realtime?.onRealtimeEvent('ai.action.requested', (payload) => {
        const type = (payload as { actionType?: unknown } | null)?.actionType;
        const store = useAppStore.getState();
        store.setPendingActionFilter(typeof type === 'string' ? type : null);
        store.setAiActionsOpen(true);
      }),
    [realtime],
  );
  const searchOpen = useAppStore((s) => s.searchOpen);
  const organisationId = useAppStore((s) => s.organisationId);
  const palette = usePaletteSources();
  useOrganisationTimeZone(identity.organisation?.timezone);
  const tourRunning = useTourStore((s) => s.active !== null);

  // What the features hand the frame is fixed once their runtimes are loaded.
  const [providers] = useState(registeredFrameProviders);
  const [overlays] = useState(registeredFrameOverlays);

  const frame = (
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
          localEntries={palette.localEntries}
          adminEntries={palette.adminEntries}
          workspaces={palette.workspaces}
          authors={palette.authors}
          canOpen={palette.canOpen}
          serverKinds={palette.serverKinds}
          onChoose={(entry) => void palette.openEntry(entry)}
        />
        <Suspense fallback={null}>
          {tourRunning && <GuidedTour />}
        </Suspense>
        <CreateDialogHost actions={CREATE_ACTIONS} />
        {overlays.map((Overlay, i) => <Overlay key={i} />)}
        <NotificationToastStack />
      </div>
    </TooltipProvider>
  );
  return providers.reduceRight((children, Provider) => <Provider>{children}</Provider>, frame);
}
