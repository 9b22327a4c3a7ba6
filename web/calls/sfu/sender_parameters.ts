/** How the member's tracks are sent: the camera's three layers, one wide screen encoding, high-priority audio. */

export const CAMERA_CONSTRAINTS: MediaTrackConstraints = {
  width: { ideal: 1280 },
  height: { ideal: 720 },
  frameRate: { ideal: 30, max: 30 },
  facingMode: { ideal: 'user' },
};

export const SIMULCAST_LAYERS: readonly RTCRtpEncodingParameters[] = [
  { rid: 'f', scaleResolutionDownBy: 1, maxBitrate: 2_500_000 },
  { rid: 'h', scaleResolutionDownBy: 2, maxBitrate: 900_000 },
  { rid: 'q', scaleResolutionDownBy: 4, maxBitrate: 300_000 },
];

export const SCREEN_BITRATE = 6_000_000;
export const AUDIO_BITRATE = 64_000;

export const MEDIA_TEXT = {
  noDevices: 'Could not access your camera or microphone.',
  noCamera: 'Could not access your camera.',
  noMicrophone: 'Could not access your microphone.',
  joinedWithoutShell: 'Joined without camera/microphone — check permissions in ',
  joinedWithoutBrowser: 'Joined without camera/microphone — media capture needs a secure (HTTPS) context or permission.',
  micOffShell: 'Microphone is off. Enable it before joining or check mic permissions.',
  micNeedsSecure: 'Microphone capture needs a secure (HTTPS) context or permission.',
  cameraNeedsSecure: 'Camera capture needs a secure (HTTPS) context or permission.',
  screenFailed: "Couldn't start screen sharing — please try again.",
  screenUnsupported: 'Screen sharing is not supported in this browser',
} as const;

type Parameters = RTCRtpSendParameters & { degradationPreference?: string };
type Encoding = RTCRtpEncodingParameters & { networkPriority?: string; priority?: string };

/** The encodings a sender of this track should carry. */
export function encodingsFor(kind: string, isScreen: boolean, current: readonly Encoding[]): Encoding[] {
  if (kind === 'audio') {
    const base = current.length > 0 ? current : [{}];
    return base.map((e) => ({ ...e, maxBitrate: AUDIO_BITRATE, priority: 'high', networkPriority: 'high' }));
  }
  if (isScreen) return [{ maxBitrate: SCREEN_BITRATE }];
  if (current.some((e) => e.rid)) {
    return current.map((e) => {
      const layer = SIMULCAST_LAYERS.find((l) => l.rid === e.rid);
      return layer ? { ...e, maxBitrate: layer.maxBitrate } : { ...e };
    });
  }
  return SIMULCAST_LAYERS.map((l) => ({ ...l }));
}

/** Sets the sender's encodings for its track; every failure is ignored. */
export async function applySenderParameters(sender: RTCRtpSender, track: MediaStreamTrack, isScreen: boolean): Promise<void> {
  try {
    if (track.kind === 'video') track.contentHint = isScreen ? 'detail' : 'motion';
    const parameters = sender.getParameters() as Parameters;
    const encodings = encodingsFor(track.kind, isScreen, (parameters.encodings ?? []) as Encoding[]);
    const degradationPreference = track.kind === 'video' && isScreen ? 'maintain-resolution' : 'maintain-framerate';
    try {
      await sender.setParameters({ ...parameters, encodings, degradationPreference } as Parameters);
    } catch {
      if (track.kind !== 'video') return;
      await sender.setParameters({ ...parameters, encodings: [{ maxBitrate: isScreen ? SCREEN_BITRATE : 2_500_000 }], degradationPreference } as Parameters);
    }
  } catch {
    // a web view that refuses the parameters sends with its own
  }
}
