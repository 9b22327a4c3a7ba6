import { useMemo, useState, type ReactNode } from 'react';
import { ChevronDown, Hash, Lock, Search } from 'lucide-react';
import { Badge, cn } from '@zentrova-one/ui';
import { canAny } from '@zentrova-one/authorization';
import { useAppStore, type ViewId } from '../../navigation';
import { usePermissionContext } from '../../permissions';
import { organisationSlugOf, useFrameChannels, workspaceName, type FrameIdentity } from '../use_frame_data';
import { QuickActionMenu } from '../create/quick_action_menu';
import { BUILT_QUICK_ACTIONS } from '../create/built_kinds';
import { viewIcon } from './view_icons';

export const WORKSPACE_SIDEBAR_TEXT = {
  searchWorkspace: 'Search workspace',
  overview: 'Overview',
  home: 'Home',
  inbox: 'Inbox',
  members: 'Members',
  drafts: 'Drafts',
  saved: 'Saved items',
  channels: 'Channels',
  noChannels: 'No channels yet',
  directMessages: 'Direct messages',
  noDirectMessages: 'No direct messages yet',
  whiteboard: 'Whiteboard',
  drive: 'Drive',
};
const T = WORKSPACE_SIDEBAR_TEXT;
const DIRECT_LIMIT = 10;

function initials(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  return ((words[0]?.[0] ?? '') + (words[1]?.[0] ?? words[0]?.[1] ?? '')).toUpperCase() || 'W';
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  const [open, setOpen] = useState(true);
  return (
    <section className="mt-3">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((v) => !v)}
        className="flex w-full items-center gap-1 px-2 py-1 text-[11px] font-semibold tracking-wide text-text-muted uppercase"
      >
        <ChevronDown aria-hidden className={cn('size-3 transition-transform', !open && '-rotate-90')} />
        {title}
      </button>
      {open && <ul className="flex flex-col gap-0.5">{children}</ul>}
    </section>
  );
}

function Row({ label, icon, active, badge, onClick, testId }: { label: string; icon: ReactNode; active?: boolean; badge?: number; onClick(): void; testId?: string }) {
  return (
    <li>
      <button
        type="button"
        data-testid={testId}
        onClick={onClick}
        aria-current={active ? 'page' : undefined}
        className={cn(
          'flex w-full items-center gap-2 rounded-md px-2.5 py-1.5 text-left text-sm',
          active ? 'bg-primary/12 font-medium text-primary' : 'text-text-secondary hover:bg-border/50 hover:text-text',
        )}
      >
        {icon}
        <span className="min-w-0 flex-1 truncate">{label}</span>
        {badge ? <Badge>{badge}</Badge> : null}
      </button>
    </li>
  );
}

function Empty({ text }: { text: string }) {
  return <li className="px-3 py-1 text-xs text-text-muted">{text}</li>;
}

/** The drawer's workspace sidebar: overview links, channels and direct messages of the active workspace. */
export function WorkspaceSidebar({ identity, unread, onNavigate }: { identity: FrameIdentity; unread: number; onNavigate(): void }) {
  const { user } = usePermissionContext();
  const activeView = useAppStore((s) => s.activeView);
  const activeChannelId = useAppStore((s) => s.activeChannelId);
  const unreadByChannel = useAppStore((s) => s.unreadByChannel);
  const { setActiveView, setSearchOpen } = useAppStore.getState();
  const { channels, nameOf } = useFrameChannels();
  const collaboration = canAny(user, ['collaboration.access']);
  const name = workspaceName(identity.organisation, 'Workspace');

  const rooms = useMemo(() => channels.filter((c) => c.type !== 'direct'), [channels]);
  const directs = useMemo(
    () => channels.filter((c) => c.type === 'direct').sort((a, b) => b.updatedAt.localeCompare(a.updatedAt)).slice(0, DIRECT_LIMIT),
    [channels],
  );

  const go = (view: ViewId, params?: { channelId?: string }) => {
    setActiveView(view, params);
    onNavigate();
  };
  const icon = (view: string) => {
    const Icon = viewIcon(view);
    return <Icon aria-hidden className="size-4 shrink-0" />;
  };

  return (
    <div data-testid="workspace-sidebar" className="flex h-full flex-col bg-surface-elevated">
      <div className="flex items-center gap-2.5 border-b border-border p-3">
        <span className="flex size-9 items-center justify-center rounded-lg bg-primary text-sm font-semibold text-primary-foreground">{initials(name)}</span>
        <span className="min-w-0">
          <span className="block truncate text-sm font-semibold text-text">{name}</span>
          <span className="block truncate text-xs text-text-muted">{organisationSlugOf(identity.organisation)}</span>
        </span>
        <QuickActionMenu kinds={BUILT_QUICK_ACTIONS} onNavigate={onNavigate} />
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
        {collaboration && (
          <Section title={T.channels}>
            {rooms.length === 0 && <Empty text={T.noChannels} />}
            {rooms.map((c) => (
              <Row
                key={c.id}
                testId={`sidebar-channel-${c.name}`}
                label={c.name}
                icon={c.type === 'private' ? <Lock aria-hidden className="size-4 shrink-0" /> : <Hash aria-hidden className="size-4 shrink-0" />}
                active={activeView === 'channel' && activeChannelId === c.id}
                badge={unreadByChannel[c.id]}
                onClick={() => go('channel', { channelId: c.id })}
              />
            ))}
          </Section>
        )}
        {collaboration && (
          <Section title={T.directMessages}>
            {directs.length === 0 && <Empty text={T.noDirectMessages} />}
            {directs.map((c) => {
              const label = nameOf(c);
              return (
                <Row
                  key={c.id}
                  label={label}
                  icon={<span className="flex size-5 shrink-0 items-center justify-center rounded-full bg-border text-[10px] font-semibold text-text">{label.charAt(0).toUpperCase()}</span>}
                  active={activeView === 'dm' && activeChannelId === c.id}
                  badge={unreadByChannel[c.id]}
                  onClick={() => go('dm', { channelId: c.id })}
                />
              );
            })}
          </Section>
        )}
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
    </div>
  );
}
