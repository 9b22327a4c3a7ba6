import { Bell, PanelRight, Search, Settings } from 'lucide-react';
import { cn } from '@zentrova-one/ui';
import { useAppStore } from '../../navigation';
import type { FrameIdentity } from '../use_frame_data';
import { FRAME_TEXT as T, isMacPlatform } from './frame_texts';
import { ContextualHelp } from '../help/contextual_help';
import { UserMenu } from './user_menu';

/** The desktop header: organisation, search, settings, notifications and the user menu. */
export function DesktopHeader({ identity, unread }: { identity: FrameIdentity; unread: number }) {
  const { setSearchOpen, setActiveView, toggleRightPanel } = useAppStore.getState();
  const panelOpen = useAppStore((s) => s.rightPanelOpen);
  return (
    <header className="flex h-14 shrink-0 items-center gap-3 border-b border-border bg-surface-elevated px-4">
      <span data-testid="workspace-organisation" className="truncate text-sm font-semibold text-text">
        {identity.organisation?.name ?? '…'}
      </span>
      <button
        type="button"
        onClick={() => setSearchOpen(true)}
        className="mx-auto flex h-9 w-full max-w-md items-center gap-2 rounded-lg border border-border bg-surface px-3 text-sm text-text-muted hover:border-primary/40"
      >
        <Search aria-hidden className="size-4" />
        <span className="flex-1 text-left">{T.search}</span>
        <kbd className="rounded border border-border px-1.5 text-[11px]">{isMacPlatform() ? T.shortcutMac : T.shortcutOther}</kbd>
      </button>
      <div className="flex items-center gap-1">
        <ContextualHelp />
        <button
          type="button"
          aria-label={T.details}
          aria-pressed={panelOpen}
          onClick={toggleRightPanel}
          className={cn('rounded-md p-2 hover:bg-border/50', panelOpen ? 'text-primary' : 'text-text-secondary')}
        >
          <PanelRight aria-hidden className="size-4" />
        </button>
        <button type="button" aria-label={T.settings} onClick={() => setActiveView('settings')} className="rounded-md p-2 text-text-secondary hover:bg-border/50">
          <Settings aria-hidden className="size-4" />
        </button>
        <button type="button" aria-label={T.notifications} onClick={() => setActiveView('inbox')} className="relative rounded-md p-2 text-text-secondary hover:bg-border/50">
          <Bell aria-hidden className="size-4" />
          {unread > 0 && <span data-testid="unread-dot" className="absolute top-1.5 right-1.5 size-2 rounded-full bg-error" />}
        </button>
        <UserMenu {...identity} />
      </div>
    </header>
  );
}
