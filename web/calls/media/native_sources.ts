import { useEffect, useSyncExternalStore } from 'react';
import { isDesktopShell } from '../../app/platform';
import { NativeCameraSource } from './native_camera';
import { NativeMicrophoneSource } from './native_microphone';

/** The page's one native camera and one native microphone (inside the shell). */
export const nativeCamera = new NativeCameraSource();
export const nativeMicrophone = new NativeMicrophoneSource();

/** Stops whichever native source made this track (the relay client calls it when it leaves with its media). */
export function stopNativeSourceOf(track: MediaStreamTrack): void {
  if (nativeCamera.ownsTrack(track)) nativeCamera.stop();
  if (nativeMicrophone.ownsTrack(track)) nativeMicrophone.stop();
}

const keepRunning = () => undefined;

/**
 * The tracks a call joined without the prejoin (one the member started or answered) sends inside
 * the shell: the native microphone's and, for a video call, the native camera's, started when they
 * are not running. A call answered while another is held gets the very tracks the held call has, so
 * both share one capture and ending either leaves the other's media alone. Null when neither gives
 * a track.
 */
export async function nativeCallStream(
  video: boolean,
  sources: { camera: Pick<NativeCameraSource, 'ensureStream'>; microphone: Pick<NativeMicrophoneSource, 'ensureStream'> } = { camera: nativeCamera, microphone: nativeMicrophone },
  makeStream: (tracks: MediaStreamTrack[]) => MediaStream = (tracks) => new MediaStream(tracks),
): Promise<MediaStream | null> {
  const audio = (await sources.microphone.ensureStream())?.getAudioTracks() ?? [];
  const camera = video ? ((await sources.camera.ensureStream())?.getVideoTracks() ?? []) : [];
  const tracks = [...audio, ...camera].filter((t) => t.readyState !== 'ended');
  return tracks.length > 0 ? makeStream(tracks) : null;
}

type Holdable = { subscribe(listener: () => void): () => void };

/**
 * Keeps the native camera and microphone from stopping until the answer is called (inside the shell
 * only). A stop left pending by a screen that closed a moment ago (a source stops 300 ms after its
 * last user leaves) would otherwise end the tracks a call is taking while their start is still on
 * its way.
 */
export function holdNativeSources(sources: ReadonlyArray<Holdable> = [nativeCamera, nativeMicrophone]): () => void {
  if (!isDesktopShell()) return () => undefined;
  const leave = sources.map((source) => source.subscribe(keepRunning));
  return () => leave.forEach((off) => off());
}

/**
 * Keeps the native camera and microphone running while `inCall` holds, whichever screen shows: the
 * call's tracks are theirs, and the prejoin that started them closes once the call is joined (its
 * leaving would otherwise stop them, ending the tracks the call is about to publish). Only inside
 * the shell; leaving the call lets them stop.
 */
export function useNativeSourcesInCall(inCall: boolean, sources: ReadonlyArray<Holdable> = [nativeCamera, nativeMicrophone]): void {
  useEffect(() => {
    if (!inCall) return;
    return holdNativeSources(sources);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [inCall]);
}

/** The native camera while the screen is shown; its device list is asked for once. */
export function useNativeCamera() {
  const state = useSyncExternalStore(nativeCamera.subscribe, nativeCamera.getSnapshot, nativeCamera.getSnapshot);
  useEffect(() => void nativeCamera.listDevices(), []);
  return {
    devices: state.devices,
    selectedIndex: state.selectedIndex,
    setSelectedIndex: (index: number) => nativeCamera.setSelectedIndex(index),
    error: state.error,
    enabled: state.enabled,
    setEnabled: (on: boolean) => nativeCamera.setEnabled(on),
    videoStream: state.videoStream,
    running: state.running,
    ensureStream: () => nativeCamera.ensureStream(),
    videoEffect: state.videoEffect,
    setVideoEffect: (effect: 'none' | 'blur') => nativeCamera.setVideoEffect(effect),
  };
}

export function useNativeMicrophone() {
  const state = useSyncExternalStore(nativeMicrophone.subscribe, nativeMicrophone.getSnapshot, nativeMicrophone.getSnapshot);
  useEffect(() => void nativeMicrophone.listDevices(), []);
  return {
    devices: state.devices,
    selectedIndex: state.selectedIndex,
    setSelectedIndex: (index: number) => nativeMicrophone.setSelectedIndex(index),
    enabled: state.enabled,
    setEnabled: (on: boolean) => nativeMicrophone.setEnabled(on),
    audioStream: state.audioStream,
    error: state.error,
    resumeContext: () => nativeMicrophone.resumeContext(),
  };
}
