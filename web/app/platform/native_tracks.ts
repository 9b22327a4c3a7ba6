/**
 * Which page tracks stand for a device the shell captures itself. The shell's microphone reaches
 * the page as a Web Audio track; a call sending it has the shell open that same microphone (by the
 * member's choice) rather than carry its samples back through the page. Every other track a call
 * sends (a canvas, the camera's picture with its effect, a Web Audio graph) is carried as the page
 * makes it.
 */
export interface NativeTrackSource {
  kind: 'audio' | 'video';
  source: 'microphone' | 'screen';
  /** The device's index in the shell's list ("list-microphones"). */
  device?: number;
}

const marked = new WeakMap<MediaStreamTrack, NativeTrackSource>();

export function markNativeTrack(track: MediaStreamTrack, source: NativeTrackSource): void {
  marked.set(track, source);
}

export function nativeTrackSource(track: MediaStreamTrack): NativeTrackSource | undefined {
  return marked.get(track);
}

/**
 * A received track whose sound the shell plays itself (its page track is silent) can be tapped for
 * recording: the tap answers a live track of that sound, and stops it.
 */
export interface VoiceTap {
  track: MediaStreamTrack;
  stop(): void;
}

const taps = new WeakMap<MediaStreamTrack, () => VoiceTap | null>();

export function setVoiceTap(track: MediaStreamTrack, open: () => VoiceTap | null): void {
  taps.set(track, open);
}

/** The sound of `track` for a recording: a tap of the shell's received sound where it has one. */
export function openVoiceTap(track: MediaStreamTrack): VoiceTap | null {
  return taps.get(track)?.() ?? null;
}
