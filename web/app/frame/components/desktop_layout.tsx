import { lazy, Suspense, useEffect, useRef } from 'react';
import { useAppStore } from '../../navigation';
import type { FrameIdentity } from '../use_frame_data';
import { ConnectionBanners } from './banners';
import { DesktopHeader } from './desktop_header';
import { PageHost } from './page_host';
import { SidebarNav } from './sidebar_nav';
import { StatusBar } from './status_bar';

const DetailsPanel = lazy(() => import('../details/details_panel').then((m) => ({ default: m.DetailsPanel })));

export const NARROW_PX = 1024;
export const WIDE_PX = 1280;
export const PANEL_CLOSE_PX = 768;

/**
 * The sidebar and panel width rules on every resize: narrow windows collapse
 * the sidebar (remembering that the frame did it), wide ones expand it again
 * only then; very narrow windows close the details panel.
 */
export function useWidthRules(): void {
  const autoCollapsed = useRef(false);
  useEffect(() => {
    const apply = () => {
      const store = useAppStore.getState();
      const width = window.innerWidth;
      store.setSidebarWidth(store.sidebarWidth);
      store.setRightPanelWidth(store.rightPanelWidth);
      if (width < NARROW_PX && !store.sidebarCollapsed) {
        store.setSidebarCollapsed(true);
        autoCollapsed.current = true;
      } else if (width >= WIDE_PX && store.sidebarCollapsed && autoCollapsed.current) {
        store.setSidebarCollapsed(false);
        autoCollapsed.current = false;
      }
      if (width < PANEL_CLOSE_PX && store.rightPanelOpen) store.setRightPanelOpen(false);
    };
    apply();
    window.addEventListener('resize', apply);
    return () => window.removeEventListener('resize', apply);
  }, []);
}

/** Cmd/Ctrl + K opens the search palette; Cmd/Ctrl + Shift + ] opens the inbox. */
export function useFrameShortcuts(): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.metaKey || event.ctrlKey)) return;
      if (!event.shiftKey && event.key.toLowerCase() === 'k') {
        event.preventDefault();
        useAppStore.getState().setSearchOpen(true);
      } else if (event.shiftKey && (event.key === ']' || event.key === '}' || event.code === 'BracketRight')) {
        event.preventDefault();
        useAppStore.getState().setActiveView('inbox');
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
}

export function DesktopLayout({ identity, unread, onReconnect }: { identity: FrameIdentity; unread: number; onReconnect(): void }) {
  useWidthRules();
  const panelOpen = useAppStore((s) => s.rightPanelOpen);
  useFrameShortcuts();
  return (
    <div data-testid="desktop-layout" className="flex h-dvh flex-col bg-surface">
      <ConnectionBanners />
      <div className="flex min-h-0 flex-1">
        <SidebarNav />
        <div className="flex min-w-0 flex-1 flex-col">
          <DesktopHeader identity={identity} unread={unread} />
          <div className="flex min-h-0 flex-1">
            <div className="flex min-w-0 flex-1 flex-col">
              <PageHost />
            </div>
            {panelOpen && <Suspense fallback={null}><DetailsPanel /></Suspense>}
          </div>
        </div>
      </div>
      <StatusBar organisation={identity.organisation} onReconnect={onReconnect} />
    </div>
  );
}
