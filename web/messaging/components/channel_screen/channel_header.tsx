import { Info, Phone, UserPlus, Users, Video } from 'lucide-react';
import { Button } from '@zentrova-one/ui';
import type { User } from '../../../app/api';
import { getUserDisplayName } from '../../../app/lib';
import type { CallKind, Channel } from '../../types';
import { ChannelIcon } from './channel_list_column';
import { CHANNEL_TEXT as T } from './channel_screen_text';

export interface ChannelHeaderProps {
  channel: Channel;
  users: ReadonlyMap<string, User>;
  canCall: boolean;
  callBusy: Record<CallKind, boolean>;
  canSettings: boolean;
  onCall(kind: CallKind): void;
  onParticipants(): void;
  onDetails(): void;
  onSettings(): void;
}

export function ChannelHeader(props: ChannelHeaderProps) {
  const { channel, users } = props;
  const shown = channel.members.slice(0, 3);
  const rest = channel.members.length - shown.length;
  return (
    <header className="flex items-center gap-3 border-b border-border px-4 py-2.5">
      <div className="flex size-9 items-center justify-center rounded-lg bg-primary/15 text-primary">
        <ChannelIcon type={channel.type} />
      </div>
      <div className="min-w-0 flex-1">
        <h1 className="truncate text-base font-semibold text-text">{channel.name || T.channelFallback}</h1>
        <p className="truncate text-xs text-text-muted">{T.subtitle(channel.type, channel.members.length)}</p>
      </div>
      <div className="hidden items-center -space-x-2 sm:flex">
        {shown.map((member) => {
          const name = getUserDisplayName(users.get(member.userId));
          return (
            <span
              key={member.userId}
              title={name}
              className="flex size-7 items-center justify-center rounded-full border-2 border-surface bg-border text-xs font-semibold text-text"
            >
              {name.charAt(0).toUpperCase()}
            </span>
          );
        })}
        {rest > 0 && (
          <button
            type="button"
            onClick={props.onParticipants}
            className="flex size-7 items-center justify-center rounded-full border-2 border-surface bg-surface-elevated text-xs text-text-secondary"
          >
            {T.more(rest)}
          </button>
        )}
      </div>
      <Button variant="ghost" size="icon" aria-label={T.participants} title={T.participants} onClick={props.onParticipants}>
        <Users aria-hidden />
      </Button>
      {props.canCall && (
        <>
          <Button variant="ghost" size="icon" aria-label={T.startVoiceCall} title={T.startVoiceCall} disabled={props.callBusy.audio} onClick={() => props.onCall('audio')}>
            <Phone aria-hidden />
          </Button>
          <Button variant="ghost" size="icon" aria-label={T.startVideoCall} title={T.startVideoCall} disabled={props.callBusy.video} onClick={() => props.onCall('video')}>
            <Video aria-hidden />
          </Button>
        </>
      )}
      <Button variant="ghost" size="icon" aria-label={T.details} title={T.details} onClick={props.onDetails}>
        <Info aria-hidden />
      </Button>
      {props.canSettings && (
        <Button variant="ghost" size="icon" aria-label={T.addPeople} title={T.addPeople} onClick={props.onSettings}>
          <UserPlus aria-hidden />
        </Button>
      )}
    </header>
  );
}
