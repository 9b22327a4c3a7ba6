import { serviceSocketUrl } from '../../app/api';
import { createScribeToken, postMeetingTranscriptLines } from '../api';

/**
 * The member's own voice as text during a call: the microphone, cut to mono
 * 16 kHz 16-bit PCM, goes to the speech-to-text service over a socket; its
 * partial text is shown and every final line is posted to the meeting's
 * transcript with the speaker's name. Failures are logged, never shown: the
 * call goes on without transcription.
 */

const env = import.meta.env as Record<string, string | undefined>;

/**
 * The speech-to-text service's origin: the API server the launch names (a development build started
 * for tests, whose server stands in for the service), else a setting of the build.
 */
export const SPEECH_TO_TEXT_ORIGIN = serviceSocketUrl('', env.VITE_SPEECH_TO_TEXT_URL, 'ws://localhost:3000');
export const SPEECH_TO_TEXT_PATH = '/v1/speech-to-text/realtime';
export const TARGET_RATE = 16000;
export const CAPTURE_FRAMES = 4096;
export const MAX_RECONNECTS = 3;
export const RECONNECT_STEP_MS = 3000;
export const STREAK_RESET_MS = 60000;
export const MAX_PENDING_LINES = 500;

export interface TranscriptLineOut {
  text: string;
  speaker: string;
}

/** One block of samples at `rate`, as 16 kHz 16-bit little-endian PCM. */
export function resampleTo16k(block: Float32Array, rate: number): Int16Array {
  const step = rate / TARGET_RATE;
  const length = Math.floor(block.length / step);
  const out = new Int16Array(length);
  for (let t = 0; t < length; t++) {
    const sample = Math.max(-1, Math.min(1, block[Math.floor(t * step)] ?? 0));
    out[t] = Math.trunc(sample < 0 ? sample * 32768 : sample * 32767);
  }
  return out;
}

/** Base64 of the samples' bytes (little-endian), built in pieces of 32768 bytes. */
export function pcmBase64(samples: Int16Array): string {
  const bytes = new Uint8Array(samples.length * 2);
  const view = new DataView(bytes.buffer);
  samples.forEach((s, i) => view.setInt16(i * 2, s, true));
  let binary = '';
  for (let i = 0; i < bytes.length; i += 32768) binary += String.fromCharCode(...bytes.subarray(i, i + 32768));
  return btoa(binary);
}

export function speechToTextUrl(token: string): string {
  const query = new URLSearchParams({
    model_id: 'scribe_v2_realtime',
    token,
    audio_format: 'pcm_16000',
    commit_strategy: 'vad',
    include_timestamps: 'true',
  });
  return `${SPEECH_TO_TEXT_ORIGIN}${SPEECH_TO_TEXT_PATH}?${query.toString()}`;
}

export interface TranscriptionSocket {
  send(text: string): void;
  close(): void;
  readonly readyState: number;
  onopen: ((event: unknown) => void) | null;
  onmessage: ((event: { data: unknown }) => void) | null;
  onerror: ((event: unknown) => void) | null;
  onclose: ((event: unknown) => void) | null;
}

/** The capture graph: calls `onBlock` with each block of the stream's first channel. */
export interface CapturePipeline {
  rate: number;
  disconnect(): void;
}

export interface TranscriptionEnvironment {
  mintToken(): Promise<string>;
  postLines(meetingId: string, lines: TranscriptLineOut[]): Promise<unknown>;
  openSocket(url: string): TranscriptionSocket;
  capture(stream: MediaStream, onBlock: (block: Float32Array) => void): CapturePipeline;
  now(): number;
}

const OPEN = 1;

function pageCapture(stream: MediaStream, onBlock: (block: Float32Array) => void): CapturePipeline {
  const context = new AudioContext();
  const source = context.createMediaStreamSource(stream);
  const processor = context.createScriptProcessor(CAPTURE_FRAMES, 1, 1);
  const silence = context.createGain();
  silence.gain.value = 0;
  // The processor only runs while connected to the output; the gain of 0 keeps it silent.
  source.connect(processor);
  processor.connect(silence);
  silence.connect(context.destination);
  processor.onaudioprocess = (event) => onBlock(event.inputBuffer.getChannelData(0));
  return {
    rate: context.sampleRate,
    disconnect: () => {
      for (const node of [processor, source, silence]) {
        try {
          node.disconnect();
        } catch {
          // already apart
        }
      }
      void context.close().catch(() => undefined);
    },
  };
}

export const pageTranscriptionEnvironment: TranscriptionEnvironment = {
  mintToken: async () => (await createScribeToken()).token,
  postLines: (meetingId, lines) => postMeetingTranscriptLines(meetingId, lines),
  openSocket: (url) => new WebSocket(url) as unknown as TranscriptionSocket,
  capture: pageCapture,
  now: () => Date.now(),
};

export interface TranscriptionState {
  partial: string;
  active: boolean;
}

export interface TranscriptionRunOptions {
  meetingId: string;
  stream: MediaStream;
  speaker: string;
  onCommitted?: (lines: TranscriptLineOut[]) => void;
  onChange(state: TranscriptionState): void;
}

/** One run of transcription for one meeting, stream and speaker; `end` stops it for good. */
export class LiveTranscription {
  private ended = false;
  private socket: TranscriptionSocket | null = null;
  private pipeline: CapturePipeline | null = null;
  private reconnectTimer: ReturnType<typeof setTimeout> | null = null;
  private failures = 0;
  private lastFailureAt: number | null = null;
  private queue: TranscriptLineOut[] = [];
  private posting = false;
  /** Ending came while a post ran: what is queued then goes once that post is over. */
  private postWhenDone = false;
  private state: TranscriptionState = { partial: '', active: false };

  constructor(
    private options: TranscriptionRunOptions,
    private env: TranscriptionEnvironment = pageTranscriptionEnvironment,
  ) {
    void this.run();
  }

  /** Lines waiting to be posted (tests, diagnostics). */
  pendingLines(): number {
    return this.queue.length;
  }

  private set(patch: Partial<TranscriptionState>): void {
    this.state = { ...this.state, ...patch };
    this.options.onChange(this.state);
  }

  private async run(): Promise<void> {
    if (this.ended) return;
    let token: string;
    try {
      token = await this.env.mintToken();
    } catch {
      console.warn('[live-transcription] Scribe token mint failed — transcription unavailable');
      this.scheduleReconnect('token mint failed');
      return;
    }
    if (this.ended) return;
    let socket: TranscriptionSocket;
    try {
      socket = this.env.openSocket(speechToTextUrl(token));
    } catch {
      console.warn('[live-transcription] Scribe socket failed to open');
      this.scheduleReconnect('socket construction failed');
      return;
    }
    this.socket = socket;
    socket.onopen = () => {
      if (this.socket !== socket || this.ended) return;
      this.set({ active: true });
      try {
        this.pipeline = this.env.capture(this.options.stream, (block) => this.onBlock(socket, block));
      } catch {
        console.warn('[live-transcription] audio pipeline failed to start');
      }
    };
    socket.onmessage = (event) => {
      if (this.socket === socket) this.onMessage(event.data);
    };
    socket.onerror = () => {
      if (this.socket === socket) this.set({ active: false });
    };
    socket.onclose = () => {
      if (this.socket !== socket) return;
      this.set({ active: false });
      this.pipeline?.disconnect();
      this.pipeline = null;
      this.socket = null;
      this.scheduleReconnect('socket closed');
    };
  }

  private onBlock(socket: TranscriptionSocket, block: Float32Array): void {
    const track = this.options.stream.getAudioTracks()[0];
    if (socket.readyState !== OPEN || !track || !track.enabled || !this.pipeline) return;
    try {
      const pcm = resampleTo16k(block, this.pipeline.rate);
      if (pcm.length === 0) return;
      socket.send(JSON.stringify({ message_type: 'input_audio_chunk', audio_base_64: pcmBase64(pcm), commit: false, sample_rate: TARGET_RATE }));
    } catch {
      console.warn('[live-transcription] audio chunk send failed');
    }
  }

  private onMessage(raw: unknown): void {
    let message: { message_type?: unknown; text?: unknown };
    try {
      message = JSON.parse(String(raw)) as typeof message;
    } catch {
      return;
    }
    if (message.message_type === 'partial_transcript') {
      this.set({ partial: typeof message.text === 'string' ? message.text : '' });
    } else if (message.message_type === 'committed_transcript' || message.message_type === 'committed_transcript_with_timestamps') {
      const text = typeof message.text === 'string' ? message.text.trim() : '';
      this.set({ partial: '' });
      if (!text) return;
      const line = { text, speaker: this.options.speaker };
      this.queue.push(line);
      this.options.onCommitted?.([line]);
      void this.post();
    }
  }

  private async post(): Promise<void> {
    if (this.posting || this.queue.length === 0) return;
    this.posting = true;
    const lines = this.queue;
    this.queue = [];
    try {
      await this.env.postLines(this.options.meetingId, lines);
    } catch {
      this.queue = [...lines, ...this.queue].slice(0, MAX_PENDING_LINES);
      console.warn('[live-transcription] posting transcript lines failed');
    } finally {
      this.posting = false;
    }
    if (this.postWhenDone) {
      this.postWhenDone = false;
      await this.post();
    }
  }

  private scheduleReconnect(reason: string): void {
    if (this.ended) return;
    const now = this.env.now();
    if (this.lastFailureAt !== null && now - this.lastFailureAt > STREAK_RESET_MS) this.failures = 0;
    this.lastFailureAt = now;
    if (this.failures >= MAX_RECONNECTS) {
      console.warn(`[live-transcription] giving up after ${MAX_RECONNECTS} reconnects (${reason})`);
      return;
    }
    this.failures += 1;
    this.reconnectTimer = setTimeout(() => {
      this.reconnectTimer = null;
      if (!this.ended) void this.run();
    }, RECONNECT_STEP_MS * this.failures);
  }

  end(): void {
    if (this.ended) return;
    this.ended = true;
    if (this.reconnectTimer) clearTimeout(this.reconnectTimer);
    this.reconnectTimer = null;
    this.pipeline?.disconnect();
    this.pipeline = null;
    const socket = this.socket;
    this.socket = null;
    socket?.close();
    if (this.posting) this.postWhenDone = true;
    else void this.post();
    this.set({ active: false, partial: '' });
  }
}
