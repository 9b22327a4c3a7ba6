import { Hash, Lock, Plus } from 'lucide-react';
import { Badge, Button, cn } from '@zentrova-one/ui';
import { useAppStore } from '../../../app/navigation';
import type { Channel } from '../../types';
import { CHANNEL_TEXT as T } from './channel_screen_text';

export function ChannelIcon({ type, className }: { type: Channel['type']; className?: string }) {
  const Icon = type === 'private' ? Lock : Hash;
  return <Icon aria-label={type === 'private' ? T.private : T.public} className={cn('size-4 shrink-0', className)} />;
}

/** The left column on wide screens: every channel that is not a direct conversation. */
export function ChannelListColumn(props: {
  channels: Channel[];
  shownId: string | null;
  canCreate: boolean;
  onOpen(channelId: string): void;
  onCreate(): void;
}) {
  const unread = useAppStore((state) => state.unreadByChannel);
  return (
    <nav aria-label={T.channels} className="hidden w-60 shrink-0 flex-col border-r border-border bg-surface md:flex">
      <div className="flex items-center justify-between px-4 py-3">
        <h2 className="text-sm font-semibold text-text">{T.channels}</h2>
        {props.canCreate && (
          <Button variant="ghost" size="icon" aria-label={T.createChannel} title={T.createChannel} onClick={props.onCreate}>
            <Plus aria-hidden />
          </Button>
        )}
      </div>
      <ul className="min-h-0 flex-1 overflow-y-auto px-2 pb-3">
        {props.channels.map((channel) => (
          <li key={channel.id}>
            <button
              type="button"
              aria-current={channel.id === props.shownId ? 'page' : undefined}
              onClick={() => props.onOpen(channel.id)}
              className={cn(
                'flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm',
                channel.id === props.shownId ? 'bg-primary/15 font-medium text-text' : 'text-text-secondary hover:bg-border/50',
              )}
            >
              <ChannelIcon type={channel.type} className="text-text-muted" />
              <span className="min-w-0 flex-1 truncate">{channel.name}</span>
              {unread[channel.id] ? <Badge data-testid="unread-count">{unread[channel.id]}</Badge> : null}
            </button>
          </li>
        ))}
      </ul>
    </nav>
  );
}
