import { Plus } from 'lucide-react';
import { Badge, Button, cn } from '@zentrova-one/ui';
import { useAppStore } from '../../../app/navigation';
import type { User } from '../../../app/api';
import { getUserDisplayName } from '../../../app/lib';
import type { Presence } from '../../../app/navigation';
import { presenceDotClass } from '../../../app/realtime';
import type { Channel } from '../../types';
import { conversationTitle, listPresence, listTime, otherMemberIds } from './dm_lines';
import { DM_TEXT as T } from './dm_screen_text';

export function PersonAvatar({ name, status, size = 'size-9' }: { name: string; status: string; size?: string }) {
  return (
    <span className={cn('relative flex shrink-0 items-center justify-center rounded-full bg-border text-sm font-semibold text-text', size)}>
      {name.charAt(0).toUpperCase()}
      <span data-testid="presence-dot" data-status={status} className={cn('absolute right-0 bottom-0 size-3 rounded-full border-2 border-surface', presenceDotClass(status))} />
    </span>
  );
}

export function DmListColumn(props: {
  conversations: Channel[];
  shownId: string | null;
  viewerId: string | null;
  users: ReadonlyMap<string, User>;
  presence: Readonly<Record<string, Presence>>;
  organisationId: string | null;
  now: number;
  onOpen(channelId: string): void;
  onNew(): void;
}) {
  const today = new Date(props.now);
  const unread = useAppStore((state) => state.unreadByChannel);
  return (
    <nav aria-label={T.messages} className="hidden w-72 shrink-0 flex-col border-r border-border bg-surface md:flex">
      <div className="flex items-center justify-between px-4 py-3">
        <h2 className="text-sm font-semibold text-text">{T.messages}</h2>
        <Button variant="ghost" size="icon" aria-label={T.newDirectMessage} title={T.newDirectMessage} onClick={props.onNew}>
          <Plus aria-hidden />
        </Button>
      </div>
      {props.conversations.length === 0 ? (
        <p className="px-4 text-sm text-text-muted">{T.noConversations}</p>
      ) : (
        <ul className="min-h-0 flex-1 overflow-y-auto px-2 pb-3">
          {props.conversations.map((channel) => {
            const others = otherMemberIds(channel, props.viewerId);
            const first = props.users.get(others[0] ?? '');
            const status = listPresence(others, props.presence, props.now, props.organisationId);
            const second = others.length > 1 ? T.members(channel.members.length) : (first?.email ?? T.directMessage);
            return (
              <li key={channel.id}>
                <button
                  type="button"
                  aria-current={channel.id === props.shownId ? 'page' : undefined}
                  onClick={() => props.onOpen(channel.id)}
                  className={cn(
                    'flex w-full items-center gap-2 rounded-md px-2 py-2 text-left',
                    channel.id === props.shownId ? 'bg-primary/15' : 'hover:bg-border/50',
                  )}
                >
                  <PersonAvatar name={getUserDisplayName(first)} status={status} />
                  <span className="min-w-0 flex-1">
                    <span className="flex items-baseline gap-2">
                      <span className="min-w-0 flex-1 truncate text-sm font-medium text-text">{conversationTitle(channel, props.viewerId, props.users)}</span>
                      <span className="shrink-0 text-xs text-text-muted">{listTime(channel.updatedAt, today)}</span>
                    </span>
                    <span className="flex items-center gap-2">
                      <span className="min-w-0 flex-1 truncate text-xs text-text-muted">{second}</span>
                      {unread[channel.id] ? <Badge data-testid="unread-count">{unread[channel.id]}</Badge> : null}
                    </span>
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </nav>
  );
}
