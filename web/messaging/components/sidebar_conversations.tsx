import { useMemo } from 'react';
import { Hash, Lock } from 'lucide-react';
import { cn } from '@zentrova-one/ui';
import type { SidebarSectionProps } from '../../app/manifest';
import { useAppStore } from '../../app/navigation';
import { effectivePresence, presenceDotClass, PRESENCE_FRESH_MS } from '../../app/realtime';
import { Empty, PRESENCE_TICK_MS, Row, Section, useTick } from '../../app/sidebar';
import { useWorkspaceChannels } from '../lib/workspace_channels';

export const SIDEBAR_CONVERSATIONS_TEXT = {
  channels: 'Channels',
  noChannels: 'No channels yet',
  directMessages: 'Direct messages',
  noDirectMessages: 'No direct messages yet',
};
const T = SIDEBAR_CONVERSATIONS_TEXT;
const DIRECT_LIMIT = 10;

/** The sidebar's Channels section: the channels of the active workspace with their unread counts. */
export function SidebarChannels({ go }: SidebarSectionProps) {
  const activeView = useAppStore((s) => s.activeView);
  const activeChannelId = useAppStore((s) => s.activeChannelId);
  const unreadByChannel = useAppStore((s) => s.unreadByChannel);
  const { channels } = useWorkspaceChannels();
  const rooms = useMemo(() => channels.filter((c) => c.type !== 'direct'), [channels]);
  return (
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
  );
}

/** The sidebar's Direct messages section: the ten conversations updated last, each with the other member's presence. */
export function SidebarDirectMessages({ user, go }: SidebarSectionProps) {
  const activeView = useAppStore((s) => s.activeView);
  const activeChannelId = useAppStore((s) => s.activeChannelId);
  const unreadByChannel = useAppStore((s) => s.unreadByChannel);
  const presenceByUser = useAppStore((s) => s.presenceByUser);
  const organisationId = useAppStore((s) => s.organisationId);
  const now = useTick(Math.min(PRESENCE_TICK_MS, PRESENCE_FRESH_MS));
  const { channels, nameOf } = useWorkspaceChannels();
  const directs = useMemo(
    () => channels.filter((c) => c.type === 'direct').sort((a, b) => b.updatedAt.localeCompare(a.updatedAt)).slice(0, DIRECT_LIMIT),
    [channels],
  );
  return (
    <Section title={T.directMessages}>
      {directs.length === 0 && <Empty text={T.noDirectMessages} />}
      {directs.map((c) => {
        const label = nameOf(c);
        const other = c.members.find((m) => m.userId !== user?.id)?.userId;
        const presence = effectivePresence(other ? presenceByUser[other] : undefined, now, organisationId);
        return (
          <Row
            key={c.id}
            testId={`sidebar-dm-${c.id}`}
            label={label}
            icon={
              <span className="relative flex size-5 shrink-0 items-center justify-center rounded-full bg-border text-[10px] font-semibold text-text">
                {label.charAt(0).toUpperCase()}
                <span
                  data-testid="presence-dot"
                  data-presence={presence}
                  className={cn('absolute -right-0.5 -bottom-0.5 size-2 rounded-full ring-2 ring-surface-elevated', presenceDotClass(presence))}
                />
              </span>
            }
            active={activeView === 'dm' && activeChannelId === c.id}
            badge={unreadByChannel[c.id]}
            onClick={() => go('dm', { channelId: c.id })}
          />
        );
      })}
    </Section>
  );
}
