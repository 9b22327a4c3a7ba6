import { createScreenFrameStream, isDesktopShell } from '../../app/bridge';
import { uploadFile } from '../../app/files';
import type { FileRecord } from '../../app/api';

/**
 * A recording of a meeting on the host's machine: the screen as the picture,
 * every participant's audio mixed as the sound, cut into one-second pieces and
 * uploaded as one file of the meeting when recording stops.
 */

export const RECORDING_TYPES = [
  'video/mp4;codecs=avc1.42E01E,mp4a.40.2',
  'video/mp4',
  'video/webm;codecs=vp9,opus',
  'video/webm;codecs=vp8,opus',
  'video/webm',
] as const;

export const RECORDER_TEXT = {
  noVideo: 'Screen capture produced no video track',
  unsupported: 'Screen capture is not supported on this platform',
};

export function recordingFileName(type: string, at: Date): string {
  const stamp = at.toISOString().replace(/[:T]/g, '-').slice(0, 19);
  return `meeting-recording-${stamp}.${type.includes('mp4') ? 'mp4' : 'webm'}`;
}

/**
 * The sound a recording takes: the local microphone only while it is on (a muted
 * member's voice stays out whatever the track itself does), then every remote stream.
 */
export function recordedAudioStreams(local: { stream: MediaStream | null; audioEnabled: boolean }, remote: readonly { stream: MediaStream }[]): MediaStream[] {
  return [...(local.stream && local.audioEnabled ? [local.stream] : []), ...remote.map((entry) => entry.stream)];
}

export const recordingFileType = (type: string) => (type ? type.split(';')[0]! : 'video/webm');

interface ScreenSource {
  stream: MediaStream;
  stop?: () => void;
}

interface Mix {
  destinationStream: MediaStream;
  connect(stream: MediaStream): { disconnect(): void };
  close(): void;
}

export interface RecorderEnvironment {
  getDisplayMedia?: (constraints: DisplayMediaStreamOptions) => Promise<MediaStream>;
  inShell(): boolean;
  nativeScreen(): Promise<ScreenSource | null>;
  makeMix(): Mix;
  isTypeSupported(type: string): boolean;
  makeRecorder(stream: MediaStream, type: string | null): MediaRecorder;
  makeStream(tracks: MediaStreamTrack[]): MediaStream;
  upload(file: File, meetingId: string): Promise<FileRecord>;
  now(): Date;
}

function pageMix(): Mix {
  const context = new AudioContext();
  const destination = context.createMediaStreamDestination();
  return {
    destinationStream: destination.stream,
    connect: (stream) => {
      const source = context.createMediaStreamSource(stream);
      source.connect(destination);
      return source;
    },
    close: () => void context.close().catch(() => undefined),
  };
}

const pageEnvironment = (): RecorderEnvironment => ({
  getDisplayMedia: navigator.mediaDevices?.getDisplayMedia ? (c) => navigator.mediaDevices.getDisplayMedia(c) : undefined,
  inShell: isDesktopShell,
  nativeScreen: async () => {
    const native = await createScreenFrameStream();
    return native ? { stream: native.stream, stop: native.stop } : null;
  },
  makeMix: pageMix,
  isTypeSupported: (type) => typeof MediaRecorder !== 'undefined' && MediaRecorder.isTypeSupported(type),
  makeRecorder: (stream, type) => (type ? new MediaRecorder(stream, { mimeType: type }) : new MediaRecorder(stream)),
  makeStream: (tracks) => new MediaStream(tracks),
  upload: (file, meetingId) => uploadFile(file, { resourceType: 'meeting', resourceId: meetingId }),
  now: () => new Date(),
});

export class MeetingRecorder {
  private recorder: MediaRecorder | null = null;
  private pieces: Blob[] = [];
  private screen: ScreenSource | null = null;
  private mix: Mix | null = null;
  private sources = new Map<MediaStream, { disconnect(): void }>();
  private type = '';
  private finishing: Promise<File | null> | null = null;
  private uploading: Promise<FileRecord | null> | null = null;
  private env: RecorderEnvironment;

  constructor(
    private options: { meetingId: string; onCaptureEnded?: () => void },
    env: Partial<RecorderEnvironment> = {},
  ) {
    this.env = { ...pageEnvironment(), ...env };
  }

  get active(): boolean {
    return !!this.recorder && this.recorder.state !== 'inactive';
  }

  private async screenSource(): Promise<ScreenSource> {
    if (this.env.getDisplayMedia) {
      try {
        const stream = await this.env.getDisplayMedia({ video: { displaySurface: 'monitor' }, audio: false } as DisplayMediaStreamOptions);
        if (stream.getVideoTracks().length > 0) return { stream };
        stream.getTracks().forEach((t) => t.stop());
      } catch (error) {
        if (!this.env.inShell()) throw error;
      }
    }
    if (this.env.inShell()) {
      const native = await this.env.nativeScreen();
      if (native) return native;
    }
    throw new Error(RECORDER_TEXT.unsupported);
  }

  async start(): Promise<void> {
    if (this.recorder) return;
    const screen = await this.screenSource();
    const video = screen.stream.getVideoTracks()[0];
    if (!video) {
      screen.stream.getTracks().forEach((t) => t.stop());
      try {
        screen.stop?.();
      } catch {
        // nothing left to stop
      }
      throw new Error(RECORDER_TEXT.noVideo);
    }
    this.screen = screen;
    this.mix = this.env.makeMix();
    const tracks = [video, ...this.mix.destinationStream.getAudioTracks()];
    this.type = RECORDING_TYPES.find((t) => this.env.isTypeSupported(t)) ?? '';
    const recorder = this.env.makeRecorder(this.env.makeStream(tracks), this.type || null);
    recorder.ondataavailable = (event) => {
      if (event.data && event.data.size > 0) this.pieces.push(event.data);
    };
    recorder.start(1000);
    this.recorder = recorder;
    video.addEventListener('ended', () => {
      void this.stop()
        .catch(() => undefined)
        .then(() => this.options.onCaptureEnded?.());
    });
  }

  /** The mix holds exactly these streams' audio. */
  updateAudioStreams(streams: readonly MediaStream[]): void {
    const mix = this.mix;
    if (!mix) return;
    for (const [stream, source] of this.sources) {
      if (streams.includes(stream)) continue;
      source.disconnect();
      this.sources.delete(stream);
    }
    for (const stream of streams) {
      if (this.sources.has(stream) || stream.getAudioTracks().length === 0) continue;
      try {
        this.sources.set(stream, mix.connect(stream));
      } catch {
        // a stream the mix cannot take stays out
      }
    }
  }

  /** Ends the recording and uploads it once; answers the stored file, or null when nothing was recorded. */
  stop(): Promise<FileRecord | null> {
    this.uploading ??= this.finish().then((file) => (file ? this.env.upload(file, this.options.meetingId) : null));
    return this.uploading;
  }

  private finish(): Promise<File | null> {
    this.finishing ??= (async () => {
      const recorder = this.recorder;
      if (!recorder) return null;
      this.recorder = null;
      if (recorder.state !== 'inactive') {
        await new Promise<void>((resolve) => {
          recorder.onstop = () => resolve();
          recorder.stop();
        });
      }
      this.screen?.stream.getTracks().forEach((t) => t.stop());
      try {
        this.screen?.stop?.();
      } catch {
        // already stopped
      }
      this.screen = null;
      for (const source of this.sources.values()) source.disconnect();
      this.sources.clear();
      this.mix?.close();
      this.mix = null;
      const pieces = this.pieces;
      this.pieces = [];
      if (pieces.length === 0) return null;
      const type = recordingFileType(this.type);
      return new File(pieces, recordingFileName(this.type, this.env.now()), { type });
    })();
    return this.finishing;
  }
}
