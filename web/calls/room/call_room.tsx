import { useEffect, useMemo, useRef, useState } from 'react';
import { Check, Copy, Link, Maximize2, Mic, MicOff, PhoneOff, Video, VideoOff } from 'lucide-react';
import { toast, UserAvatar } from '@zentrova-one/ui';
import type { User } from '../../app/api';
import { copyToClipboard } from '../../app/bridge';
import { getUserDisplayName } from '../../app/lib';
import type { Meeting } from '../api';
import type { CallQualityStats } from '../sfu/quality_stats';
import type { RoomEvent } from '../sfu/sfu_client';
import type { RemoteStreamEntry, RoomParticipant } from '../sfu/participants';
import { CallControls } from './call_controls';
import { CallSidePanel, type PanelRow } from './call_side_panel';
import { ParticipantTile, RemoteAudioPlayer, ScreenShareStage } from './participant_tile';
import { callClock, COMMON_REACTIONS, headerStamp } from './room_rules';
import { buildTiles, featuredTile, gridFor, pageLabel, PAGE_SIZE, GRID_GAP, type Tile } from './tiles';
import { ROOM_TEXT, useCallRoom, type CallRoomModel } from './use_call_room';

export interface CallRoomProps {
  user: User | null;
  title?: string;
  connected?: boolean;
  meetingId: string;
  meeting: Meeting | null | undefined;
  kind?: 'video' | 'audio';
  localStream: MediaStream | null;
  localScreenStream: MediaStream | null;
  nativeStream?: MediaStream | null;
  localVideoEnabled: boolean;
  localAudioEnabled: boolean;
  remoteStreams: RemoteStreamEntry[];
  participants: RoomParticipant[];
  activeSpeakerId: string | null;
  qualityStats?: CallQualityStats | null;
  screenShareEnabled: boolean;
  isRecording: boolean;
  isHost: boolean;
  myParticipantId: string | null;
  audioOutputId?: string;
  minimized?: boolean;
  onLeave(): void;
  onEnd?: () => void;
  onToggleAudio(): void;
  onToggleVideo(): void;
  onToggleScreenShare(): void;
  onSetAudioEnabled(on: boolean): void;
  onSetVideoEnabled(on: boolean): void;
  sendRoomEvent?: (data: Record<string, unknown> & { kind: string }) => void;
  onRoomEvent?: (handler: (event: RoomEvent) => void) => () => void;
  onMinimize?: () => void;
  onExpand?: () => void;
}

function useClock(startedAt: number) {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, []);
  return callClock((now - startedAt) / 1000);
}

/** The in-call screen of a meeting or call once the member is in the relay room. */
export function CallRoom(props: CallRoomProps) {
  const room = useCallRoom({
    user: props.user,
    meetingId: props.meetingId,
    meeting: props.meeting,
    connected: props.connected ?? true,
    localStream: props.localStream,
    localAudioEnabled: props.localAudioEnabled,
    remoteStreams: props.remoteStreams,
    participants: props.participants,
    myParticipantId: props.myParticipantId,
    isRecording: props.isRecording,
    isHost: props.isHost,
    ...(props.sendRoomEvent ? { sendRoomEvent: props.sendRoomEvent } : {}),
    ...(props.onRoomEvent ? { onRoomEvent: props.onRoomEvent } : {}),
    onSetAudioEnabled: props.onSetAudioEnabled,
    onSetVideoEnabled: props.onSetVideoEnabled,
  });
  const kind = props.kind ?? 'video';
  const screenIds = new Set(props.localScreenStream?.getTracks().map((t) => t.id) ?? []);
  const localCameraStream = useMemo(
    () =>
      props.localStream && props.localStream.getTracks().some((t) => screenIds.has(t.id))
        ? new MediaStream(props.localStream.getTracks().filter((t) => !screenIds.has(t.id)))
        : props.localStream,
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [props.localStream, props.localScreenStream],
  );
  const tiles = buildTiles({
    remoteStreams: props.remoteStreams,
    participants: props.participants,
    participantMedia: room.participantMedia,
    activeSpeakerId: props.activeSpeakerId,
    ...(props.meeting?.createdBy ? { meetingCreator: props.meeting.createdBy } : {}),
    raisedHands: room.raisedHands,
    screenSharingUsers: room.screenSharingUsers,
    local: {
      userId: room.localUserId,
      name: room.localName,
      stream: localCameraStream,
      nativeStream: props.nativeStream ?? null,
      videoEnabled: props.localVideoEnabled,
      audioEnabled: props.localAudioEnabled,
      isHost: props.isHost,
    },
  });
  const rows = panelRows(room, props, tiles);
  const clock = useClock(room.startedAt);

  if (props.minimized) {
    return <MinimizedCallView {...props} kind={kind} room={room} count={props.participants.length + 1} />;
  }

  const controls = (panelOpen: boolean, togglePanel: () => void, openMobile: () => void) => (
    <CallControls
      audioOn={props.localAudioEnabled}
      videoOn={props.localVideoEnabled}
      screenSharing={props.screenShareEnabled}
      handRaised={!!room.localUserId && room.raisedHands.has(room.localUserId)}
      canRaiseHand={!!room.localUserId}
      recording={room.recording}
      isHost={props.isHost}
      audioOnly={kind === 'audio'}
      sidePanelOpen={panelOpen}
      unread={room.chatUnread}
      endLabel={props.onEnd ? 'End Call' : 'Leave'}
      onToggleAudio={props.onToggleAudio}
      onToggleVideo={props.onToggleVideo}
      onToggleScreen={props.onToggleScreenShare}
      onToggleHand={() => void room.toggleHand()}
      onToggleRecording={() => void room.toggleRecording()}
      {...(props.onMinimize ? { onMinimize: props.onMinimize } : {})}
      onReaction={(emoji) => void room.sendReaction(emoji)}
      onToggleSidePanel={togglePanel}
      onOpenMobilePanel={openMobile}
      onEnd={props.onEnd ?? props.onLeave}
    />
  );

  return (
    <RoomFrame
      room={room}
      props={props}
      kind={kind}
      rows={rows}
      controls={controls}
      main={
        props.participants.length === 0 ? (
          <SoloCallView room={room} props={props} tiles={tiles} clock={clock} waiting={room.attendance.waiting.length} />
        ) : (
          <CallRoomLayout room={room} props={props} tiles={tiles} clock={clock} />
        )
      }
    />
  );
}

function panelRows(room: CallRoomModel, props: CallRoomProps, tiles: Tile[]): { joined: PanelRow[]; waiting: PanelRow[] } {
  const creator = props.meeting?.createdBy;
  const joined: PanelRow[] = [
    {
      key: 'self',
      ...(room.localUserId ? { userId: room.localUserId } : {}),
      name: room.localName,
      subtitle: props.isHost ? 'Host' : 'Participant',
      isYou: true,
      audioOn: props.localAudioEnabled,
      videoOn: props.localVideoEnabled,
      raisedHand: !!room.localUserId && room.raisedHands.has(room.localUserId),
      ...(props.user ? { user: props.user } : {}),
    },
    ...room.attendance.remoteJoined.map((p): PanelRow => {
      const tile = tiles.find((t) => t.participantId === p.id);
      const user = p.userId ? room.userMap.get(p.userId) : undefined;
      return {
        key: p.id,
        ...(p.userId ? { userId: p.userId } : {}),
        name: p.displayName || 'Participant',
        subtitle: p.userId && p.userId === creator ? 'Host' : 'Participant',
        audioOn: tile?.audioOn ?? false,
        videoOn: tile?.videoEnabled ?? false,
        raisedHand: !!p.userId && room.raisedHands.has(p.userId),
        ...(user ? { user } : {}),
      };
    }),
    ...room.attendance.guestsJoined.map((g): PanelRow => ({ key: g.userId, name: g.guestName || 'Guest', subtitle: 'Guest' })),
  ];
  const waiting = room.attendance.waiting.map((id): PanelRow => {
    const user = room.userMap.get(id);
    return { key: id, userId: id, name: user ? getUserDisplayName(user) : 'Participant', subtitle: 'Invited', ...(user ? { user } : {}) };
  });
  return { joined, waiting };
}

interface ViewProps {
  room: CallRoomModel;
  props: CallRoomProps;
  tiles: Tile[];
  clock: string;
}

function RecordingDot({ on }: { on: boolean }) {
  return on ? <span className="inline-block size-2 animate-pulse rounded-full bg-error" aria-label="Recording" /> : null;
}

function RoomFrame({
  room,
  props,
  kind,
  rows,
  controls,
  main,
}: {
  room: CallRoomModel;
  props: CallRoomProps;
  kind: 'video' | 'audio';
  rows: { joined: PanelRow[]; waiting: PanelRow[] };
  controls: (open: boolean, toggle: () => void, openMobile: () => void) => React.ReactNode;
  main: React.ReactNode;
}) {
  const [panelOpen, setPanelOpen] = useState(() => typeof window === 'undefined' || window.innerWidth >= 768);
  const [mobilePanel, setMobilePanel] = useState(false);
  return (
    <div className="relative flex h-full flex-col bg-neutral-950 text-white" data-testid="call-room">
      <CallHeader room={room} props={props} rows={rows.joined} />
      <div className="flex min-h-0 flex-1">
        <main className="relative min-w-0 flex-1 p-3">{main}</main>
        {panelOpen && (
          <div className="hidden md:flex">
            <CallSidePanel room={room} joinedRows={rows.joined} waitingRows={rows.waiting} meetingId={props.meetingId} kind={kind} isHost={props.isHost} mobile={false} onToggleAudio={props.onToggleAudio} onToggleVideo={props.onToggleVideo} />
          </div>
        )}
      </div>
      {controls(panelOpen, () => setPanelOpen((o) => !o), () => setMobilePanel(true))}
      {mobilePanel && (
        <div className="absolute inset-0 z-30 md:hidden">
          <CallSidePanel
            room={room}
            joinedRows={rows.joined}
            waitingRows={rows.waiting}
            meetingId={props.meetingId}
            kind={kind}
            isHost={props.isHost}
            mobile
            onToggleAudio={props.onToggleAudio}
            onToggleVideo={props.onToggleVideo}
            onClose={() => setMobilePanel(false)}
          />
        </div>
      )}
      {room.mediaRequest && (
        <div role="alertdialog" aria-label={room.mediaRequest === 'audio' ? ROOM_TEXT.askMic : ROOM_TEXT.askCamera} className="absolute top-16 left-1/2 z-40 flex -translate-x-1/2 items-center gap-3 rounded-xl bg-neutral-800 px-4 py-3 shadow-xl" data-testid="media-request">
          <span className="text-sm">{room.mediaRequest === 'audio' ? ROOM_TEXT.askMic : ROOM_TEXT.askCamera}</span>
          <button type="button" className="rounded-md bg-primary px-3 py-1 text-sm text-white" onClick={() => room.answerMediaRequest(true)}>
            {ROOM_TEXT.allow}
          </button>
          <button type="button" className="rounded-md bg-white/10 px-3 py-1 text-sm" onClick={() => room.answerMediaRequest(false)}>
            {ROOM_TEXT.decline}
          </button>
        </div>
      )}
      <div className="pointer-events-none absolute bottom-24 left-6 flex flex-col gap-1">
        {room.floating.map((r) => (
          <span key={r.id} className="rounded-full bg-black/60 px-2 py-1 text-sm" data-testid="floating-reaction">
            {r.emoji} {r.name}
          </span>
        ))}
      </div>
    </div>
  );
}

function CallHeader({ room, props, rows }: { room: CallRoomModel; props: CallRoomProps; rows: PanelRow[] }) {
  const [codeCopied, setCodeCopied] = useState(false);
  const code = props.meeting?.joinCode;
  const shown = rows.slice(0, 4);
  return (
    <header className="flex items-center gap-3 border-b border-white/10 px-4 py-2">
      <img src="/Zentrova One_dark.svg" alt="Zentrova One" className="h-6 dark:hidden" />
      <img src="/Zentrova One_light.svg" alt="" className="hidden h-6 dark:block" />
      <div className="min-w-0 flex-1">
        <p className="truncate font-semibold">{props.title ?? 'Meeting'}</p>
        <p className="text-xs text-white/60">
          {props.connected === false && <span className="mr-2 text-warning">Reconnecting…</span>}
          {headerStamp(props.meeting)}
        </p>
      </div>
      <div className="flex -space-x-2">
        {shown.map((row) => (
          <UserAvatar key={row.key} user={row.user} className="size-7 border-2 border-neutral-950" />
        ))}
        {rows.length > 4 && <span className="flex size-7 items-center justify-center rounded-full bg-neutral-700 text-xs">+{rows.length - 4}</span>}
      </div>
      {code && (
        <button
          type="button"
          title="Copy meeting code"
          className="flex items-center gap-1 rounded bg-white/10 px-2 py-1 text-xs"
          onClick={() => {
            void copyToClipboard(code);
            toast.success('Meeting code copied to clipboard');
            setCodeCopied(true);
            setTimeout(() => setCodeCopied(false), 2000);
          }}
        >
          {codeCopied ? <Check className="size-3" /> : <Copy className="size-3" />} {code}
        </button>
      )}
      {room.inviteLink && (
        <button type="button" title="Copy meeting link" className="flex items-center gap-1 rounded bg-white/10 px-2 py-1 text-xs" onClick={() => void room.copyInviteLink()}>
          <Link className="size-3" /> {room.copied ? 'Copied!' : 'Copy link'}
        </button>
      )}
    </header>
  );
}

function useSize(ref: React.RefObject<HTMLElement | null>) {
  const [size, setSize] = useState<{ width: number; height: number } | null>(null);
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(([entry]) => entry && setSize({ width: entry.contentRect.width, height: entry.contentRect.height }));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return size;
}

function Strip({ tiles, render }: { tiles: Tile[]; render(tile: Tile): React.ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  const [indicator, setIndicator] = useState<{ width: number; left: number } | null>(null);
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => {
      const { scrollWidth, clientWidth, scrollLeft } = element;
      setIndicator(scrollWidth > clientWidth ? { width: clientWidth / scrollWidth, left: scrollLeft / scrollWidth } : null);
    };
    measure();
    element.addEventListener('scroll', measure);
    window.addEventListener('resize', measure);
    return () => {
      element.removeEventListener('scroll', measure);
      window.removeEventListener('resize', measure);
    };
  }, [tiles.length]);
  return (
    <div className="relative">
      <div ref={ref} className="flex gap-2 overflow-x-auto pb-2">
        {tiles.map((tile) => (
          <div key={tile.tileKey} className="w-52 shrink-0">
            {render(tile)}
          </div>
        ))}
      </div>
      {indicator && (
        <div className="absolute bottom-0 h-1 w-full rounded bg-white/10">
          <div className="h-1 rounded bg-white/60" style={{ width: `${indicator.width * 100}%`, marginLeft: `${indicator.left * 100}%` }} />
        </div>
      )}
    </div>
  );
}

export function CallRoomLayout({ room, props, tiles, clock }: ViewProps) {
  const [mode, setMode] = useState<'speaker' | 'grid'>('speaker');
  const [pinned, setPinned] = useState<string | null>(null);
  const [page, setPage] = useState(0);
  const area = useRef<HTMLDivElement>(null);
  const size = useSize(area);
  const screenTile = tiles.find((t) => t.isScreenTile) ?? null;
  const localShare = props.screenShareEnabled && props.localScreenStream ? props.localScreenStream : null;
  const stageKey = screenTile?.tileKey ?? (localShare ? 'local-screen' : null);
  const lastStage = useRef<string | null>(null);
  useEffect(() => {
    if (stageKey && stageKey !== lastStage.current) {
      setMode('speaker');
      setPinned(null);
    }
    lastStage.current = stageKey;
  }, [stageKey]);
  const self = tiles.find((t) => t.isLocal)!;
  const sharerCamera = screenTile ? tiles.find((t) => !t.isScreenTile && `screen-${t.participantId}` === screenTile.tileKey) : null;
  const pip = screenTile ? (sharerCamera ?? null) : localShare ? self : null;
  const toggleMic = props.onToggleAudio;
  const tileFor = (tile: Tile, extra: Partial<React.ComponentProps<typeof ParticipantTile>> = {}) => (
    <ParticipantTile
      tile={tile}
      {...(tile.userId && room.userMap.get(tile.userId) ? { user: room.userMap.get(tile.userId)! } : {})}
      {...(props.audioOutputId ? { audioOutputId: props.audioOutputId } : {})}
      {...(tile.isLocal ? { onToggleMic: toggleMic } : {})}
      {...extra}
    />
  );
  const modeButton = (label: 'Gallery view' | 'Speaker view') => (
    <button
      type="button"
      className="rounded bg-black/60 px-2 py-1 text-xs"
      onClick={() => {
        setPinned(null);
        setMode(label === 'Gallery view' ? 'grid' : 'speaker');
      }}
    >
      {label}
    </button>
  );
  const clockBadge = (
    <span className="flex items-center gap-1 rounded bg-black/60 px-2 py-1 text-xs">
      <RecordingDot on={room.recording} /> {clock}
    </span>
  );

  if (stageKey) {
    const others = tiles.filter((t) => t.tileKey !== screenTile?.tileKey && t !== pip);
    return (
      <div className="flex h-full flex-col gap-2">
        <div className="relative min-h-0 flex-1">
          <ScreenShareStage
            stream={screenTile?.stream ?? localShare}
            localSharing={!screenTile}
            sharerName={screenTile?.name ?? room.localName}
            pip={pip}
            onToggleMic={toggleMic}
            topRight={
              <span className="flex gap-2">
                {clockBadge}
                {others.length > 0 && modeButton(mode === 'grid' ? 'Speaker view' : 'Gallery view')}
              </span>
            }
          />
        </div>
        {mode === 'grid' ? (
          <Strip tiles={others} render={(t) => tileFor(t)} />
        ) : (
          props.remoteStreams
            .filter((e) => !e.participantId.startsWith('screen-') && e.participantId !== sharerCamera?.participantId)
            .map((e) => <RemoteAudioPlayer key={e.participantId} stream={e.stream} {...(props.audioOutputId ? { audioOutputId: props.audioOutputId } : {})} />)
        )}
      </div>
    );
  }

  if (mode === 'speaker') {
    const featured = featuredTile(tiles, pinned);
    const others = tiles.filter((t) => t !== featured);
    return (
      <div className="flex h-full flex-col gap-2">
        <div className="relative min-h-0 flex-1">
          {featured && tileFor(featured, { featured: true, className: 'size-full aspect-auto', topRight: <span className="flex gap-2">{clockBadge}{tiles.length > 1 && modeButton('Gallery view')}</span> })}
        </div>
        <Strip
          tiles={others}
          render={(t) =>
            tileFor(t, {
              pinned: pinned === t.tileKey,
              ...(t.isLocal ? {} : { onPin: () => setPinned(pinned === t.tileKey ? null : t.tileKey) }),
            })
          }
        />
      </div>
    );
  }

  const pages = Math.ceil(tiles.length / PAGE_SIZE);
  const current = Math.min(page, pages - 1);
  const shown = tiles.slice(current * PAGE_SIZE, current * PAGE_SIZE + PAGE_SIZE);
  const grid = gridFor(shown.length, size?.width ?? null, size?.height ?? null);
  return (
    <div className="flex h-full flex-col gap-2">
      <div className="flex justify-end gap-2">
        {clockBadge}
        {modeButton('Speaker view')}
      </div>
      <div ref={area} className="flex min-h-0 flex-1 items-center justify-center">
        <div
          className="grid"
          style={{ gap: GRID_GAP, gridTemplateColumns: `repeat(${grid.columns}, ${grid.tileWidth ? `${grid.tileWidth}px` : 'minmax(0, 1fr)'})` }}
          data-testid="call-grid"
          data-columns={grid.columns}
        >
          {shown.map((tile) => (
            <div key={tile.tileKey}>
              {tileFor(tile, {
                pinned: pinned === tile.tileKey,
                ...(tile.isLocal
                  ? {}
                  : {
                      onPin: () => {
                        if (pinned === tile.tileKey) setPinned(null);
                        else {
                          setPinned(tile.tileKey);
                          setMode('speaker');
                        }
                      },
                    }),
              })}
            </div>
          ))}
        </div>
      </div>
      {pages > 1 && (
        <div className="flex items-center justify-center gap-2 text-xs">
          <button type="button" aria-label="Previous page" disabled={current === 0} onClick={() => setPage(current - 1)}>
            ‹
          </button>
          <span>{pageLabel(current, tiles.length)}</span>
          {Array.from({ length: pages }, (_, i) => (
            <button key={i} type="button" aria-current={i === current} className={i === current ? 'font-bold' : ''} onClick={() => setPage(i)}>
              {i + 1}
            </button>
          ))}
          <button type="button" aria-label="Next page" disabled={current === pages - 1} onClick={() => setPage(current + 1)}>
            ›
          </button>
        </div>
      )}
    </div>
  );
}

export function SoloCallView({ room, props, tiles, clock, waiting }: ViewProps & { waiting: number }) {
  const self = tiles.find((t) => t.isLocal)!;
  const sharing = props.screenShareEnabled && props.localScreenStream;
  const notice =
    waiting > 0 ? 'Others will join soon…' : room.inviteLink ? 'Share the meeting link to invite participants.' : 'Use Add Participant to invite someone.';
  return (
    <div className="flex h-full flex-col gap-3">
      <div className="relative min-h-0 flex-1">
        {sharing ? (
          <ScreenShareStage stream={props.localScreenStream} localSharing sharerName={room.localName} pip={self} onToggleMic={props.onToggleAudio} />
        ) : (
          <ParticipantTile tile={self} featured className="size-full aspect-auto" {...(props.user ? { user: props.user } : {})} />
        )}
        <span className="absolute top-3 right-3 flex items-center gap-1 rounded bg-black/60 px-2 py-1 text-xs">
          <RecordingDot on={room.recording} /> {clock}
        </span>
      </div>
      <div className="text-center">
        <p className="font-semibold">You&apos;re the only one here</p>
        <p className="text-sm text-white/70">{notice}</p>
      </div>
    </div>
  );
}

export function MinimizedCallView({ room, count, kind, ...props }: CallRoomProps & { room: CallRoomModel; count: number; kind: 'video' | 'audio' }) {
  const stream = props.localStream ?? props.nativeStream ?? null;
  const live = kind === 'video' && props.localVideoEnabled && !!stream?.getVideoTracks().some((t) => t.enabled && !t.muted && t.readyState !== 'ended');
  const video = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    if (video.current) video.current.srcObject = live ? stream : null;
  }, [live, stream]);
  return (
    <div className="flex w-72 flex-col gap-2 rounded-xl bg-neutral-900 p-3 text-white shadow-xl" data-testid="minimized-call">
      {props.remoteStreams.map((e) => (
        <RemoteAudioPlayer key={e.participantId} stream={e.stream} {...(props.audioOutputId ? { audioOutputId: props.audioOutputId } : {})} />
      ))}
      <div className="flex cursor-move items-center gap-2 text-sm" data-call-drag-handle>
        <span className="min-w-0 flex-1 truncate font-semibold">{props.title ?? 'Meeting'}</span>
        <RecordingDot on={room.recording} />
        <span className="text-xs text-white/60">{count}</span>
      </div>
      <div className="flex aspect-video items-center justify-center overflow-hidden rounded-lg bg-black">
        {live ? <video ref={video} autoPlay playsInline muted className="size-full object-cover" /> : <UserAvatar user={props.user} className="size-14" />}
      </div>
      <div className="flex items-center gap-2 text-xs">
        <span>You</span>
        {props.isHost && <span className="rounded bg-primary px-1">Host</span>}
        {props.localAudioEnabled ? <Mic className="size-3.5" /> : <MicOff className="size-3.5 text-error" />}
        {kind === 'video' && (props.localVideoEnabled ? <Video className="size-3.5" /> : <VideoOff className="size-3.5 text-error" />)}
      </div>
      <div className="flex flex-wrap gap-2">
        <button type="button" className="rounded bg-white/10 px-2 py-1 text-xs" onClick={props.onToggleAudio}>
          {props.localAudioEnabled ? 'Mute' : 'Unmute'}
        </button>
        {kind === 'video' && (
          <button type="button" className="rounded bg-white/10 px-2 py-1 text-xs" onClick={props.onToggleVideo}>
            {props.localVideoEnabled ? 'Stop video' : 'Start video'}
          </button>
        )}
        <button type="button" className="flex items-center gap-1 rounded bg-destructive px-2 py-1 text-xs" onClick={props.onEnd ?? props.onLeave}>
          <PhoneOff className="size-3" /> End call
        </button>
        <button type="button" className="flex items-center gap-1 rounded bg-white/10 px-2 py-1 text-xs" onClick={props.onExpand}>
          <Maximize2 className="size-3" /> Back to call
        </button>
      </div>
    </div>
  );
}

export { COMMON_REACTIONS };
