import { useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { Search } from 'lucide-react';
import { canAny } from '@zentrova-one/authorization';
import { useAppStore } from '../../navigation';
import { usePermissionContext } from '../../permissions';
import { organisationSlugOf, useWorkspaceName, type FrameIdentity } from '../use_frame_data';
import { QuickActionMenu } from '../create/quick_action_menu';
import { CREATE_ACTIONS } from '../feature_registry';
import { viewIcon } from './view_icons';
import { Empty, Row, Section } from '../../sidebar';
import type { SidebarSectionProps } from '../../manifest';
import { registeredSidebarSections } from '../runtime_registry';

export const WORKSPACE_SIDEBAR_TEXT = {
  searchWorkspace: 'Search workspace',
  overview: 'Overview',
  home: 'Home',
  inbox: 'Inbox',
  members: 'Members',
  drafts: 'Drafts',
  saved: 'Saved items',
  whiteboard: 'Whiteboard',
  drive: 'Drive',
  resize: 'Resize sidebar',
};
const T = WORKSPACE_SIDEBAR_TEXT;
/** A click on the resize handle moves the pointer less than this; a drag more. */
const DRAG_THRESHOLD_PX = 3;

/**
 * The sidebar's right edge: dragging sets the width to the pointer's distance from the sidebar's
 * left edge (the store clamps it); a click without a drag collapses the sidebar.
 */
function ResizeHandle({ onCollapse }: { onCollapse(): void }) {
  const start = useRef<{ x: number; left: number; moved: boolean } | null>(null);
  const down = (e: ReactPointerEvent<HTMLDivElement>) => {
    const sidebar = e.currentTarget.parentElement!.getBoundingClientRect();
    start.current = { x: e.clientX, left: sidebar.left, moved: false };
    e.currentTarget.setPointerCapture?.(e.pointerId);
  };
  const move = (e: ReactPointerEvent<HTMLDivElement>) => {
    const drag = start.current;
    if (!drag) return;
    if (Math.abs(e.clientX - drag.x) >= DRAG_THRESHOLD_PX) drag.moved = true;
    if (drag.moved) useAppStore.getState().setSidebarWidth(e.clientX - drag.left);
  };
  const up = () => {
    const drag = start.current;
    start.current = null;
    if (drag && !drag.moved) onCollapse();
  };
  return (
    <div
      role="separator"
      aria-orientation="vertical"
      aria-label={T.resize}
      title={T.resize}
      data-testid="sidebar-resize"
      onPointerDown={down}
      onPointerMove={move}
      onPointerUp={up}
      className="absolute top-0 right-0 h-full w-1.5 cursor-col-resize hover:bg-primary/30"
    />
  );
}

function initials(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  return ((words[0]?.[0] ?? '') + (words[1]?.[0] ?? words[0]?.[1] ?? '')).toUpperCase() || 'W';
}

/** The drawer's workspace sidebar: overview links, channels, direct messages, projects and meetings of the active workspace. */
export function WorkspaceSidebar({ identity, unread, onNavigate }: { identity: FrameIdentity; unread: number; onNavigate(): void }) {
  const { user } = usePermissionContext();
  const activeView = useAppStore((s) => s.activeView);
  const { setActiveView, setSearchOpen } = useAppStore.getState();
  const collaboration = canAny(user, ['collaboration.access']);
  const name = useWorkspaceName(identity.organisation, 'Workspace');

  const go: SidebarSectionProps['go'] = (view, params) => {
    setActiveView(view, params);
    onNavigate();
  };
  // The features' sections are fixed once their runtimes are loaded.
  const [sections] = useState(registeredSidebarSections);
  const icon = (view: string) => {
    const Icon = viewIcon(view);
    return <Icon aria-hidden className="size-4 shrink-0" />;
  };

  return (
    <div data-testid="workspace-sidebar" className="relative flex h-full flex-col bg-surface-elevated">
      <div className="flex items-center gap-2.5 border-b border-border p-3">
        <span className="flex size-9 items-center justify-center rounded-lg bg-primary text-sm font-semibold text-primary-foreground">{initials(name)}</span>
        <span className="min-w-0">
          <span className="block truncate text-sm font-semibold text-text">{name}</span>
          <span className="block truncate text-xs text-text-muted">{organisationSlugOf(identity.organisation)}</span>
        </span>
        <QuickActionMenu actions={CREATE_ACTIONS} onNavigate={onNavigate} />
      </div>
      <div className="p-2">
        <label className="flex items-center gap-2 rounded-md border border-border bg-surface px-2">
          <Search aria-hidden className="size-4 text-text-muted" />
          <input
            placeholder={T.searchWorkspace}
            aria-label={T.searchWorkspace}
            onFocus={(e) => {
              e.currentTarget.blur();
              onNavigate();
              setSearchOpen(true);
            }}
            className="h-8 min-w-0 flex-1 bg-transparent text-sm outline-none"
          />
        </label>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto px-2 pb-3">
        <Section title={T.overview}>
          {canAny(user, ['dashboard.view']) && <Row label={T.home} icon={icon('home')} active={activeView === 'home'} onClick={() => go('home')} />}
          <Row label={T.inbox} icon={icon('inbox')} active={activeView === 'inbox'} badge={unread} onClick={() => go('inbox')} />
          {collaboration && <Row label={T.members} icon={icon('members')} active={activeView === 'members'} onClick={() => go('members')} />}
          <Row label={T.drafts} icon={icon('drafts')} active={activeView === 'drafts'} onClick={() => go('drafts')} />
          <Row label={T.saved} icon={icon('saved')} active={activeView === 'saved'} onClick={() => go('saved')} />
        </Section>
        {sections.filter((s) => canAny(user, s.permissions)).map(({ id, component: FeatureSection }) => (
          <FeatureSection key={id} user={user} go={go} icon={icon} />
        ))}
        {(canAny(user, ['collaboration.canvas.view', 'collaboration.access']) || canAny(user, ['collaboration.file.view'])) && (
          <ul className="mt-3 flex flex-col gap-0.5">
            {canAny(user, ['collaboration.canvas.view', 'collaboration.access']) && (
              <Row label={T.whiteboard} icon={icon('canvas')} active={activeView === 'canvas'} onClick={() => go('canvas')} />
            )}
            {canAny(user, ['collaboration.file.view']) && (
              <Row label={T.drive} icon={icon('files')} active={activeView === 'files'} onClick={() => go('files')} testId="nav-files" />
            )}
          </ul>
        )}
      </div>
      <ResizeHandle onCollapse={() => {
        useAppStore.getState().setSidebarCollapsed(true);
        onNavigate();
      }} />
    </div>
  );
}
