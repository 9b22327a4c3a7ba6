import { useState } from 'react';
import { ArrowLeft, ChevronDown, LogOut, Menu, Settings } from 'lucide-react';
import { Badge, cn } from '@zentrova-one/ui';
import { setActiveViewByName, useAppStore } from '../../navigation';
import { usePermissionContext } from '../../permissions';
import { signOutAndReload } from '../../startup/sign_out';
import { bottomNavFor, type BottomNavItem } from '../lib/bottom_nav';
import { phoneTitle } from '../lib/view_labels';
import { useWorkspaceName, type FrameIdentity } from '../use_frame_data';
import { ConnectionBanners } from './banners';
import { FRAME_TEXT as T } from './frame_texts';
import { PageHost } from './page_host';
import { StatusBar } from './status_bar';
import { memberInitial, UserMenu } from './user_menu';
import { viewIcon } from './view_icons';
import { WorkspaceSidebar } from './workspace_sidebar';

const FOCUSED_VIEWS = ['voice', 'ai-interview'];
/** The drawer is never narrower than this; the sidebar's resize handle widens it. */
const DRAWER_MIN_WIDTH = 256;

/** Where "Go back" leads from a focused screen. */
export function backTarget(view: string): { view: string; params?: { interviewTab?: string } } {
  if (view === 'channel') return { view: 'home' };
  if (view === 'voice') return { view: 'meeting' };
  if (view === 'ai-interview') return { view: 'interview', params: { interviewTab: 'sessions' } };
  return { view };
}

function useFocused(): boolean {
  return useAppStore((s) => Boolean(s.activeChannelId || s.activeProjectId || s.activeMeetingId) || FOCUSED_VIEWS.includes(s.activeView));
}

function PhoneHeader({ identity, onOpenDrawer }: { identity: FrameIdentity; onOpenDrawer(): void }) {
  const focused = useFocused();
  const activeView = useAppStore((s) => s.activeView);
  const name = useWorkspaceName(identity.organisation);
  const iconButton = 'rounded-md p-2 text-text-secondary hover:bg-border/50';
  return (
    <header className="flex h-12 shrink-0 items-center gap-1 border-b border-border bg-surface-elevated px-2">
      {focused ? (
        <button type="button" aria-label={T.goBack} className={iconButton} onClick={() => {
          const target = backTarget(activeView);
          setActiveViewByName(target.view, target.params);
        }}>
          <ArrowLeft aria-hidden className="size-5" />
        </button>
      ) : (
        <button type="button" aria-label={T.openMenu} className={iconButton} onClick={onOpenDrawer}>
          <Menu aria-hidden className="size-5" />
        </button>
      )}
      {focused ? (
        <h1 className="min-w-0 flex-1 truncate text-base font-semibold text-text">{phoneTitle(activeView)}</h1>
      ) : (
        <button type="button" aria-label={T.switchWorkspace} onClick={onOpenDrawer} className="flex min-w-0 flex-1 items-center gap-1 text-left text-base font-semibold text-text">
          <span data-testid="workspace-organisation" className="truncate">{name}</span>
          <ChevronDown aria-hidden className="size-4 shrink-0 text-text-muted" />
        </button>
      )}
      <UserMenu {...identity} compact />
    </header>
  );
}

function NavButton({ item, active, unread, onClick, vertical }: { item: BottomNavItem; active: boolean; unread: number; onClick(): void; vertical?: boolean }) {
  const Icon = viewIcon(item.view ?? 'search');
  return (
    <button
      type="button"
      onClick={onClick}
      aria-current={active ? 'page' : undefined}
      aria-label={vertical ? item.label : undefined}
      className={cn('relative flex flex-1 flex-col items-center gap-0.5 py-1.5 text-[11px]', active ? 'text-primary' : 'text-text-muted', vertical && 'flex-none p-2.5')}
    >
      <Icon aria-hidden className="size-5" />
      {!vertical && <span>{item.label}</span>}
      {item.id === 'inbox' && unread > 0 && <Badge className="absolute top-0 right-1/4 px-1 text-[10px]">{unread}</Badge>}
    </button>
  );
}

function useNavItemAction() {
  const activeView = useAppStore((s) => s.activeView);
  const { setActiveView, setSearchOpen } = useAppStore.getState();
  return {
    isActive: (item: BottomNavItem) =>
      item.view === activeView || (item.id === 'projects' && (activeView === 'project' || activeView === 'my-projects')),
    open: (item: BottomNavItem) => (item.view === null ? setSearchOpen(true) : setActiveView(item.view)),
  };
}

/** The phone layout and, with `tablet`, the Android tablet layout with its icon rail. */
export function PhoneLayout({ identity, unread, tablet = false, onReconnect }: { identity: FrameIdentity; unread: number; tablet?: boolean; onReconnect(): void }) {
  const [drawerOpen, setDrawerOpen] = useState(false);
  const sidebarWidth = useAppStore((s) => s.sidebarWidth);
  const focused = useFocused();
  const { user } = usePermissionContext();
  const nav = useNavItemAction();
  const items = bottomNavFor(user, tablet ? Infinity : 5);

  return (
    <div data-testid={tablet ? 'tablet-layout' : 'phone-layout'} className="flex h-dvh flex-col bg-surface">
      <PhoneHeader identity={identity} onOpenDrawer={() => setDrawerOpen(true)} />
      <ConnectionBanners />
      <div className="flex min-h-0 flex-1">
        {tablet && (
          <nav aria-label={T.primaryNavigation} className="flex w-16 shrink-0 flex-col items-center gap-1 border-r border-border bg-surface-elevated py-2">
            <img src="/Zentrova-cube.png" alt="" className="mb-2 size-7" />
            {items.map((item) => (
              <NavButton key={item.id} item={item} vertical active={nav.isActive(item)} unread={unread} onClick={() => nav.open(item)} />
            ))}
            <span className="flex-1" />
            <button type="button" aria-label={T.settings} onClick={() => useAppStore.getState().setActiveView('settings')} className="p-2.5 text-text-muted">
              <Settings aria-hidden className="size-5" />
            </button>
            <button type="button" aria-label={T.signOut} onClick={() => void signOutAndReload()} className="flex size-9 items-center justify-center rounded-full bg-primary text-sm font-semibold text-primary-foreground">
              {memberInitial(identity.me)}
              <LogOut aria-hidden className="sr-only" />
            </button>
          </nav>
        )}
        <PageHost />
      </div>
      <StatusBar organisation={identity.organisation} onReconnect={onReconnect} />
      {!tablet && !focused && (
        <nav aria-label={T.primaryNavigation} className="flex shrink-0 border-t border-border bg-surface-elevated pb-[env(safe-area-inset-bottom)]">
          {items.map((item) => (
            <NavButton key={item.id} item={item} active={nav.isActive(item)} unread={unread} onClick={() => nav.open(item)} />
          ))}
        </nav>
      )}
      {drawerOpen && (
        <div className="fixed inset-0 z-40 flex">
          <div style={{ width: Math.max(DRAWER_MIN_WIDTH, sidebarWidth) }} className="h-full max-w-[85vw] shadow-2xl">
            <WorkspaceSidebar identity={identity} unread={unread} onNavigate={() => setDrawerOpen(false)} />
          </div>
          <button type="button" aria-label={T.closeMenu} className="flex-1 bg-black/40" onClick={() => setDrawerOpen(false)} />
        </div>
      )}
    </div>
  );
}
