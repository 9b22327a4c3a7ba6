import { useEffect, useMemo, useRef, useState } from 'react';
import { isDesktopShell } from '../../app/platform';
import { blurTrack } from '../media/blurred_track';
import type { VideoEffect } from '../media/native_camera';
import type { MediaDevice } from '../media/native_device_list';
import { useNativeCamera, useNativeMicrophone } from '../media/native_sources';
import { useMediaDevices, type PageMediaDevice } from './use_media_devices';

/**
 * The camera and microphone a prejoin screen checks: inside the desktop shell its native
 * capture; in a plain browser the page's own devices (getUserMedia). Both read alike, so the
 * screens and panels do not care which one they have.
 */

export type CameraSource = ReturnType<typeof useNativeCamera>;
export type MicrophoneSource = ReturnType<typeof useNativeMicrophone>;

export interface CallSources {
  camera: CameraSource;
  microphone: MicrophoneSource;
  /** The page's devices: the speakers, and in a plain browser the inputs too. */
  media: ReturnType<typeof useMediaDevices>;
  /** What the join adds to its choice: the chosen page inputs, by id. */
  inputIds: { audioInputId?: string; videoInputId?: string };
  /** Hands the preview's tracks to the caller, so leaving the screen does not stop them. */
  release(): void;
}

function useShellSources(): CallSources {
  const camera = useNativeCamera();
  const microphone = useNativeMicrophone();
  const media = useMediaDevices({ audioEnabled: false, videoEnabled: false });
  return { camera, microphone, media, inputIds: {}, release: () => undefined };
}

/** Page devices as the native lists read: their position as the id, their label as the name. */
export function asDeviceList(list: readonly PageMediaDevice[]): MediaDevice[] {
  return list.map((d, i) => ({ id: String(i), name: d.label, isDefault: i === 0 }));
}

const positionOf = (list: readonly PageMediaDevice[], deviceId: string) => {
  const at = list.findIndex((d) => d.deviceId === deviceId);
  return at < 0 ? null : at;
};

function tracksOf(stream: MediaStream | null, kind: 'audio' | 'video'): MediaStream | null {
  const tracks = kind === 'audio' ? stream?.getAudioTracks() : stream?.getVideoTracks();
  return tracks && tracks.length > 0 ? new MediaStream(tracks) : null;
}

/**
 * The page camera as the call will send it: with the blur effect, a blurred copy of its picture
 * (inside the shell the native camera draws its frames blurred already). The copy ends when the
 * effect is switched off, the camera changes or the screen closes, unless the join has taken it.
 */
function useEffectOnCamera(camera: MediaStream | null, effect: VideoEffect): { stream: MediaStream | null; handOver(): void } {
  const [blurred, setBlurred] = useState<MediaStream | null>(null);
  const handedOver = useRef(false);
  const track = camera?.getVideoTracks()[0] ?? null;
  useEffect(() => {
    if (effect !== 'blur' || !track) return;
    const copy = blurTrack(track);
    setBlurred(new MediaStream([copy.track]));
    return () => {
      setBlurred(null);
      if (!handedOver.current) copy.dispose();
    };
  }, [track, effect]);
  return { stream: effect === 'blur' && blurred ? blurred : camera, handOver: () => void (handedOver.current = true) };
}

function usePageSources(): CallSources {
  const media = useMediaDevices({ audioEnabled: false, videoEnabled: false });
  const [videoEffect, setVideoEffect] = useState<VideoEffect>('none');
  const pageCamera = useMemo(() => tracksOf(media.stream, 'video'), [media.stream]);
  const sent = useEffectOnCamera(pageCamera, videoEffect);
  const videoStream = sent.stream;
  const audioStream = useMemo(() => tracksOf(media.stream, 'audio'), [media.stream]);
  const cameras = media.videoDevices;
  const microphones = media.audioInputDevices;
  const camera: CameraSource = {
    devices: asDeviceList(cameras),
    selectedIndex: positionOf(cameras, media.videoInputId),
    setSelectedIndex: (index: number) => {
      const device = cameras[index];
      if (device) media.setVideoDevice(device.deviceId);
    },
    error: media.error,
    enabled: media.videoEnabled,
    setEnabled: media.setVideoEnabled,
    videoStream,
    running: !!videoStream,
    ensureStream: async () => videoStream,
    videoEffect,
    setVideoEffect,
  };
  const microphone: MicrophoneSource = {
    devices: asDeviceList(microphones),
    selectedIndex: positionOf(microphones, media.audioInputId),
    setSelectedIndex: (index: number) => {
      const device = microphones[index];
      if (device) media.setAudioDevice(device.deviceId);
    },
    enabled: media.audioEnabled,
    setEnabled: media.setAudioEnabled,
    audioStream,
    error: media.error,
    resumeContext: async () => undefined,
  };
  return {
    camera,
    microphone,
    media,
    inputIds: { audioInputId: media.audioInputId || undefined, videoInputId: media.videoInputId || undefined },
    release: () => {
      sent.handOver();
      void media.releaseStream();
    },
  };
}

const pickSources = () => (isDesktopShell() ? useShellSources : usePageSources);

/** The sources of this screen; which kind is fixed when the screen opens (the shell never comes or goes). */
export function useCallSources(): CallSources {
  const [sources] = useState(pickSources);
  return sources();
}
