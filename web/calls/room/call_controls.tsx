import { useState, type ReactNode } from 'react';
import { ArrowLeft, Circle, Hand, MessageSquare, Mic, MicOff, MonitorUp, PanelRight, PhoneOff, Smile, Users, Video, VideoOff } from 'lucide-react';
import { ReactionMenu } from './reaction_menu';
import { unreadBadge } from './room_rules';

export interface CallControlsProps {
  audioOn: boolean;
  videoOn: boolean;
  screenSharing: boolean;
  handRaised: boolean;
  canRaiseHand: boolean;
  recording: boolean;
  isHost: boolean;
  audioOnly: boolean;
  sidePanelOpen: boolean;
  unread: number;
  endLabel: 'End Call' | 'Leave';
  onToggleAudio(): void;
  onToggleVideo(): void;
  onToggleScreen(): void;
  onToggleHand(): void;
  onToggleRecording(): void;
  onMinimize?: () => void;
  onReaction(emoji: string): void;
  onToggleSidePanel(): void;
  onOpenMobilePanel(): void;
  onEnd(): void;
}

function Control({ label, active = true, danger, onClick, children, badge }: { label: string; active?: boolean; danger?: boolean; onClick(): void; children: ReactNode; badge?: string }) {
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      onClick={onClick}
      className={`relative flex size-11 items-center justify-center rounded-full ${danger ? 'bg-destructive text-white' : active ? 'bg-neutral-700 text-white' : 'bg-white text-neutral-900'}`}
    >
      {children}
      {badge && <span className="absolute -top-1 -right-1 rounded-full bg-primary px-1 text-[10px] text-white">{badge}</span>}
    </button>
  );
}

export function CallControls(props: CallControlsProps) {
  const [reacting, setReacting] = useState(false);
  const badge = props.unread > 0 ? unreadBadge(props.unread) : undefined;
  return (
    <div className="flex flex-wrap items-center justify-center gap-3 p-3" data-testid="call-controls">
      <Control label={props.audioOn ? 'Mute' : 'Unmute'} active={props.audioOn} onClick={props.onToggleAudio}>
        {props.audioOn ? <Mic className="size-5" /> : <MicOff className="size-5" />}
      </Control>
      {!props.audioOnly && (
        <Control label={props.videoOn ? 'Stop video' : 'Start video'} active={props.videoOn} onClick={props.onToggleVideo}>
          {props.videoOn ? <Video className="size-5" /> : <VideoOff className="size-5" />}
        </Control>
      )}
      <div className="flex flex-col items-center">
        <Control label="Share screen" active={!props.screenSharing} onClick={props.onToggleScreen}>
          <MonitorUp className="size-5" />
        </Control>
      </div>
      {!props.screenSharing && <span className="hidden text-[10px] text-white/70 lg:inline">Select a specific window/app, not &quot;Entire Screen&quot;</span>}
      {props.canRaiseHand && (
        <Control label={props.handRaised ? 'Lower hand' : 'Raise hand'} active={!props.handRaised} onClick={props.onToggleHand}>
          <Hand className="size-5" />
        </Control>
      )}
      <div className="relative">
        <Control label="React" onClick={() => setReacting((r) => !r)}>
          <Smile className="size-5" />
        </Control>
        {reacting && (
          <ReactionMenu
            className="absolute bottom-14 left-1/2 flex -translate-x-1/2 gap-1 rounded-full bg-neutral-800 p-2"
            itemClassName="text-xl"
            onPick={(emoji) => {
              props.onReaction(emoji);
              setReacting(false);
            }}
          />
        )}
      </div>
      {props.isHost && (
        <Control label={props.recording ? 'Stop recording' : 'Start recording'} active={!props.recording} onClick={props.onToggleRecording}>
          <Circle className={`size-5 ${props.recording ? 'fill-error text-error' : ''}`} />
        </Control>
      )}
      <span className="hidden md:inline">
        <Control label={props.sidePanelOpen ? 'Hide side panel' : 'Show side panel'} onClick={props.onToggleSidePanel} badge={badge}>
          <PanelRight className="size-5" />
        </Control>
      </span>
      <span className="md:hidden">
        <Control label="Participants & chat" onClick={props.onOpenMobilePanel} badge={badge}>
          <span className="flex">
            <Users className="size-4" />
            <MessageSquare className="size-4" />
          </span>
        </Control>
      </span>
      {props.onMinimize && (
        <Control label="Back" onClick={props.onMinimize}>
          <ArrowLeft className="size-5" />
        </Control>
      )}
      <button type="button" onClick={props.onEnd} className="flex items-center gap-2 rounded-full bg-destructive px-4 py-2.5 text-sm font-medium text-white">
        <PhoneOff className="size-4" /> {props.endLabel}
      </button>
    </div>
  );
}
