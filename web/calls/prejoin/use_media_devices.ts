import { useCallback, useEffect, useRef, useState } from 'react';
import { describeMediaError } from './describe_media_error';

/**
 * The page's own media devices: the lists, the chosen input and output, and a
 * stream of the chosen inputs acquired anew whenever the choice changes.
 */

export interface PageMediaDevice {
  deviceId: string;
  label: string;
  kind: MediaDeviceKind;
}

export const ACQUIRE_DELAY_MS = 300;
export const RETRY_DELAY_MS = 500;
const FRONT_CAMERA = /front|facetime|selfie/i;

const canRouteAudio = () => typeof HTMLMediaElement !== 'undefined' && 'setSinkId' in HTMLMediaElement.prototype;
const canCapture = () => typeof navigator !== 'undefined' && !!navigator.mediaDevices?.getUserMedia && globalThis.isSecureContext !== false;
const wait = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export function defaultDevices(devices: readonly PageMediaDevice[]) {
  const video = devices.filter((d) => d.kind === 'videoinput');
  return {
    audioInputId: devices.find((d) => d.kind === 'audioinput')?.deviceId ?? '',
    videoInputId: (video.find((d) => FRONT_CAMERA.test(d.label)) ?? video[0])?.deviceId ?? '',
    audioOutputId: devices.find((d) => d.kind === 'audiooutput')?.deviceId ?? '',
  };
}

export function useMediaDevices(options: { audioEnabled?: boolean; videoEnabled?: boolean } = {}) {
  const [audioEnabled, setAudioEnabled] = useState(options.audioEnabled ?? true);
  const [videoEnabled, setVideoEnabled] = useState(options.videoEnabled ?? true);
  const [devices, setDevices] = useState<PageMediaDevice[]>([]);
  const [audioInputId, setAudioInputId] = useState('');
  const [videoInputId, setVideoInputId] = useState('');
  const [audioOutputId, setAudioOutputId] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [stream, setStream] = useState<MediaStream | null>(null);
  const chosen = useRef({ audioInput: false, videoInput: false, audioOutput: false });
  const streamRef = useRef<MediaStream | null>(null);
  const released = useRef<MediaStream | null>(null);
  const [granted, setGranted] = useState(false);

  // The list on mount, again when devices come or go, and again once a stream is granted (labels appear only then).
  useEffect(() => {
    let gone = false;
    const media = typeof navigator !== 'undefined' ? navigator.mediaDevices : undefined;
    if (!media?.enumerateDevices) return;
    const list = () =>
      media
        .enumerateDevices()
        .then((found) => {
          if (gone) return;
          const mapped = found
            .filter((d) => d.kind !== 'audiooutput' || canRouteAudio())
            .map((d) => ({ deviceId: d.deviceId, label: d.label || d.kind, kind: d.kind }));
          setDevices(mapped);
          const defaults = defaultDevices(mapped);
          if (!chosen.current.audioInput) setAudioInputId(defaults.audioInputId);
          if (!chosen.current.videoInput) setVideoInputId(defaults.videoInputId);
          if (!chosen.current.audioOutput) setAudioOutputId(defaults.audioOutputId);
        })
        .catch((e: unknown) => !gone && setError(describeMediaError(e)));
    void list();
    media.addEventListener?.('devicechange', list);
    return () => {
      gone = true;
      media.removeEventListener?.('devicechange', list);
    };
  }, [granted]);

  useEffect(() => {
    let gone = false;
    const drop = () => {
      const current = streamRef.current;
      if (current && current !== released.current) current.getTracks().forEach((t) => t.stop());
      streamRef.current = null;
    };
    drop();
    setStream(null);
    setError(null);
    if (!canCapture() || (!audioEnabled && !videoEnabled)) return drop;
    const audio = (id: string): MediaTrackConstraints | boolean => (id ? { deviceId: { ideal: id } } : true);
    void (async () => {
      await wait(ACQUIRE_DELAY_MS);
      if (gone) return;
      let got: MediaStream | null = null;
      try {
        got = await navigator.mediaDevices.getUserMedia({
          audio: audioEnabled ? audio(audioInputId) : false,
          video: videoEnabled ? { facingMode: { ideal: 'user' }, ...(videoInputId ? { deviceId: { ideal: videoInputId } } : {}) } : false,
        });
      } catch {
        await wait(RETRY_DELAY_MS);
        if (gone) return;
        try {
          got = await navigator.mediaDevices.getUserMedia({ audio: audioEnabled, video: videoEnabled ? { facingMode: { ideal: 'user' } } : false });
        } catch (e) {
          if (!gone) setError(describeMediaError(e));
          return;
        }
      }
      if (gone) {
        got.getTracks().forEach((t) => t.stop());
        return;
      }
      streamRef.current = got;
      setStream(got);
      setGranted(true);
    })();
    return () => {
      gone = true;
      drop();
    };
  }, [audioEnabled, videoEnabled, audioInputId, videoInputId]);

  const releaseStream = useCallback(() => {
    released.current = streamRef.current;
    return streamRef.current;
  }, []);

  const applyAudioOutput = useCallback(
    (element: HTMLMediaElement | null) => {
      if (!element || !audioOutputId || !('setSinkId' in element)) return;
      void (element as HTMLMediaElement & { setSinkId(id: string): Promise<void> }).setSinkId(audioOutputId).catch(() => undefined);
    },
    [audioOutputId],
  );

  return {
    stream,
    audioEnabled,
    videoEnabled,
    devices,
    audioInputId,
    videoInputId,
    audioOutputId,
    error,
    toggleAudio: () => setAudioEnabled((on) => !on),
    toggleVideo: () => setVideoEnabled((on) => !on),
    setAudioEnabled,
    setVideoEnabled,
    setAudioDevice: (id: string) => {
      chosen.current.audioInput = true;
      setAudioInputId(id);
    },
    setVideoDevice: (id: string) => {
      chosen.current.videoInput = true;
      setVideoInputId(id);
    },
    setSpeakerDevice: (id: string) => {
      chosen.current.audioOutput = true;
      setAudioOutputId(id);
    },
    releaseStream,
    applyAudioOutput,
    videoDevices: devices.filter((d) => d.kind === 'videoinput'),
    audioInputDevices: devices.filter((d) => d.kind === 'audioinput'),
    audioOutputDevices: devices.filter((d) => d.kind === 'audiooutput'),
  };
}
