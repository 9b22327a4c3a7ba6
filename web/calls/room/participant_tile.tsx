import { useEffect, useMemo, useRef, type ReactNode } from 'react';
import { Hand, Mic, MicOff, Pin, PinOff } from 'lucide-react';
import { UserAvatar } from '@zentrova-one/ui';
import type { User } from '../../app/api';
import type { Tile } from './tiles';

type SinkElement = HTMLMediaElement & { setSinkId?(id: string): Promise<void> };

function routeTo(element: SinkElement | null, outputId: string | undefined) {
  if (element && outputId && element.setSinkId) void element.setSinkId(outputId).catch(() => undefined);
}

const trackNumbers = new WeakMap<MediaStreamTrack, number>();
let nextTrackNumber = 0;
const trackNumber = (track: MediaStreamTrack) => {
  let n = trackNumbers.get(track);
  if (n === undefined) trackNumbers.set(track, (n = ++nextTrackNumber));
  return n;
};

type TrackKinds = 'audio' | 'video' | 'all';

const tracksOf = (stream: MediaStream | null | undefined, kinds: TrackKinds) =>
  !stream ? [] : kinds === 'audio' ? stream.getAudioTracks() : kinds === 'video' ? stream.getVideoTracks() : stream.getTracks();

/**
 * A stream of `stream`'s tracks of one kind (or all of them), made afresh whenever that set of
 * tracks changes (null when there are none). A member's stream gains its camera after its
 * microphone, and a web view whose element already plays that stream may never start the picture
 * added to it (WebKitGTK leaves such a video at readyState 0): a new stream makes the element
 * start over. Where the page has no MediaStream constructor, the stream as given.
 */
export function useTracksOf(stream: MediaStream | null | undefined, kinds: TrackKinds): MediaStream | null {
  const key = tracksOf(stream, kinds).map(trackNumber).join(',');
  return useMemo(() => {
    const tracks = tracksOf(stream, kinds);
    if (!stream || tracks.length === 0) return null;
    return typeof MediaStream === 'function' ? new MediaStream(tracks) : stream;
    // `key` names the set of tracks: a track added to or taken from the same stream object makes a new one.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [stream, kinds, key]);
}

/** A hidden audio element that plays the sound of one remote stream on the chosen output. */
export function RemoteAudioPlayer({ stream, audioOutputId }: { stream: MediaStream; audioOutputId?: string }) {
  const sound = useTracksOf(stream, 'audio');
  const ref = useRef<HTMLAudioElement>(null);
  useEffect(() => {
    const audio = ref.current as SinkElement | null;
    if (!audio) return;
    audio.srcObject = sound;
    routeTo(audio, audioOutputId);
    if (sound) void audio.play()?.catch(() => undefined);
  }, [sound, audioOutputId]);
  return <audio ref={ref} autoPlay hidden />;
}

const hasLiveVideo = (stream: MediaStream | null | undefined) => !!stream?.getVideoTracks().some((t) => t.enabled && t.readyState !== 'ended');

export interface ParticipantTileProps {
  tile: Tile;
  user?: User;
  featured?: boolean;
  pinned?: boolean;
  topLeft?: ReactNode;
  topRight?: ReactNode;
  onPin?: () => void;
  onToggleMic?: () => void;
  audioOutputId?: string;
  className?: string;
}

export function ParticipantTile({ tile, user, featured, pinned, topLeft, topRight, onPin, onToggleMic, audioOutputId, className }: ParticipantTileProps) {
  const stream = tile.stream ?? (tile.isLocal ? (tile.nativeStream ?? null) : null);
  const showVideo = (tile.isScreenTile && !!stream) || (tile.videoEnabled && hasLiveVideo(stream));
  // The picture plays muted from a stream of its own (one's own tile shows every track it sends); a
  // remote member's sound plays through the audio element below, the same one before and after
  // their camera comes on.
  const picture = useTracksOf(stream, tile.isLocal ? 'all' : 'video');
  const video = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    const element = video.current;
    if (!element) return;
    element.srcObject = picture;
    if (picture) void element.play()?.catch(() => undefined);
  }, [picture, showVideo]);
  return (
    <div
      data-testid={`tile-${tile.tileKey}`}
      className={`relative flex aspect-video items-center justify-center overflow-hidden rounded-xl bg-neutral-900 text-white ${tile.isSpeaking ? 'ring-2 ring-success' : ''} ${className ?? ''}`}
    >
      {showVideo ? (
        <video ref={video} autoPlay playsInline muted className={`size-full ${tile.isScreenTile ? 'object-contain' : 'object-cover'}`} />
      ) : (
        <>
          {user ? (
            <UserAvatar user={user} className={featured ? 'size-24' : 'size-14'} />
          ) : (
            <span className="flex size-14 items-center justify-center rounded-full bg-neutral-700 text-xl">{tile.name.charAt(0).toUpperCase()}</span>
          )}
        </>
      )}
      {!tile.isLocal && stream && <RemoteAudioPlayer stream={stream} audioOutputId={audioOutputId} />}
      {tile.raisedHand && (
        <span className="absolute top-2 left-2 rounded-full bg-warning p-1 text-black" aria-label="Raised hand">
          <Hand className="size-4" />
        </span>
      )}
      {topLeft && <div className="absolute top-2 left-10">{topLeft}</div>}
      <div className="absolute top-2 right-2">
        {topRight ??
          (onPin && (
            <button type="button" onClick={onPin} aria-label={pinned ? 'Unpin' : 'Pin'} title={pinned ? 'Unpin' : 'Pin'} className="rounded-full bg-black/50 p-1">
              {pinned ? <PinOff className="size-4" /> : <Pin className="size-4" />}
            </button>
          ))}
      </div>
      <div className="absolute bottom-2 left-2 flex items-center gap-2 rounded bg-black/50 px-2 py-0.5 text-xs">
        <span>
          {tile.name}
          {tile.isLocal ? ' (You)' : ''}
        </span>
        {tile.isHost && <span className="rounded bg-primary px-1 text-[10px]">Host</span>}
      </div>
      {!tile.isScreenTile && !featured && (
        <div className="absolute right-2 bottom-2">
          {tile.isLocal && onToggleMic ? (
            <button type="button" onClick={onToggleMic} aria-label={tile.audioOn ? 'Mute' : 'Unmute'} className="rounded-full bg-black/50 p-1">
              {tile.audioOn ? <Mic className="size-4" /> : <MicOff className="size-4 text-error" />}
            </button>
          ) : tile.audioOn ? (
            <Mic className="size-4" aria-label="Microphone on" />
          ) : (
            <MicOff className="size-4 text-error" aria-label="Microphone off" />
          )}
        </div>
      )}
    </div>
  );
}

/** A shared screen on the stage with its sharer's tile as a picture-in-picture. */
export function ScreenShareStage({
  stream,
  localSharing,
  sharerName,
  pip,
  topRight,
  onToggleMic,
  children,
}: {
  stream: MediaStream | null;
  localSharing: boolean;
  sharerName: string;
  pip?: Tile | null;
  topRight?: ReactNode;
  onToggleMic?: () => void;
  children?: ReactNode;
}) {
  const ref = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    if (!ref.current) return;
    ref.current.srcObject = stream;
    if (stream) void ref.current.play()?.catch(() => undefined);
  }, [stream]);
  return (
    <div className="relative size-full overflow-hidden rounded-xl bg-black" data-testid="screen-stage">
      <video ref={ref} autoPlay playsInline muted={localSharing} className="size-full object-contain" />
      <span className="absolute top-2 left-2 rounded bg-black/60 px-2 py-0.5 text-xs text-white">
        {localSharing ? 'You are sharing your screen' : `${sharerName} is sharing their screen`}
      </span>
      {topRight && <div className="absolute top-2 right-2">{topRight}</div>}
      {children}
      {pip && (
        <div className="absolute right-3 bottom-3 w-48">
          <ParticipantTile tile={pip} onToggleMic={pip.isLocal ? onToggleMic : undefined} />
        </div>
      )}
    </div>
  );
}
