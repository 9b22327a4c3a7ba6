import { humanizeError } from '../../app/api';
import { invoke } from '../../app/bridge';
import type { MediaDevice } from './native_device_list';
import { NativeDeviceStore, type NativeStoreState } from './native_store';

/**
 * The shell's microphone as a media stream: float samples polled every 20 ms
 * are queued and played by a Web Audio processor into a stream destination.
 * The queue is held to three processor buffers, oldest samples dropped first.
 */

export const PROCESSOR_FRAMES = 1024;
export const POLL_MS = 20;
export const QUEUE_BUFFERS = 3;

export interface MicFormat {
  sample_rate: number;
  channels: number;
}

export interface NativeMicrophoneState extends NativeStoreState {
  audioStream: MediaStream | null;
}

/** The audio graph; tests give a stand-in. */
export interface MicrophoneGraph {
  stream: MediaStream;
  resume(): Promise<void>;
  suspended(): boolean;
  close(): void;
}

export interface NativeMicrophoneDeps {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Builds the graph; `fill` writes one processor buffer from the queue. */
  makeGraph(format: MicFormat, fill: (channels: Float32Array[]) => void): MicrophoneGraph;
}

/** Base64 text of little-endian 32-bit floats, as samples. */
export function decodeChunk(text: string): Float32Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length - (binary.length % 4));
  for (let i = 0; i < bytes.length; i++) bytes[i] = binary.charCodeAt(i);
  const view = new DataView(bytes.buffer);
  const out = new Float32Array(bytes.length / 4);
  for (let i = 0; i < out.length; i++) out[i] = view.getFloat32(i * 4, true);
  return out;
}

/** The queue after a chunk: the oldest samples dropped so it holds at most `cap` before the whole chunk is appended. */
export function enqueue(queue: Float32Array, chunk: Float32Array, cap: number): Float32Array {
  if (chunk.length === 0) return queue;
  const excess = Math.max(0, queue.length + chunk.length - cap);
  const kept = queue.subarray(Math.min(excess, queue.length));
  const out = new Float32Array(kept.length + chunk.length);
  out.set(kept);
  out.set(chunk, kept.length);
  return out;
}

/** Writes one processor buffer from the interleaved queue (silence past its end); answers the rest of the queue. */
export function drain(queue: Float32Array, outputs: Float32Array[]): Float32Array {
  const channels = outputs.length;
  const frames = outputs[0]?.length ?? 0;
  for (let frame = 0; frame < frames; frame++) {
    for (let c = 0; c < channels; c++) outputs[c]![frame] = queue[frame * channels + c] ?? 0;
  }
  return queue.subarray(Math.min(queue.length, frames * channels));
}

function pageGraph(format: MicFormat, fill: (channels: Float32Array[]) => void): MicrophoneGraph {
  const context = new AudioContext({ sampleRate: format.sample_rate });
  const processor = context.createScriptProcessor(PROCESSOR_FRAMES, format.channels, format.channels);
  const destination = context.createMediaStreamDestination();
  const source = context.createBufferSource();
  source.buffer = context.createBuffer(format.channels, 1, format.sample_rate);
  source.loop = true;
  source.connect(processor);
  processor.connect(destination);
  processor.onaudioprocess = (event) => {
    const outputs = Array.from({ length: format.channels }, (_, c) => event.outputBuffer.getChannelData(c));
    fill(outputs);
  };
  source.start();
  return {
    stream: destination.stream,
    resume: () => context.resume(),
    suspended: () => context.state === 'suspended',
    close: () => {
      try {
        source.stop();
        processor.disconnect();
      } catch {
        // already stopped
      }
      void context.close().catch(() => undefined);
    },
  };
}

const pageDeps = (): NativeMicrophoneDeps => ({ invoke, makeGraph: pageGraph });

export class NativeMicrophoneSource extends NativeDeviceStore<NativeMicrophoneState> {
  protected readonly listFailedText = "Couldn't list microphones.";
  protected readonly preferDefault = true;
  private running = false;
  private graph: MicrophoneGraph | null = null;
  private queue: Float32Array = new Float32Array(0);
  private poll: ReturnType<typeof setInterval> | null = null;
  private polling = false;

  private given: NativeMicrophoneDeps | undefined;

  constructor(deps?: NativeMicrophoneDeps) {
    super({ devices: [], selectedIndex: null, enabled: true, error: null, audioStream: null });
    this.given = deps;
  }

  private get deps(): NativeMicrophoneDeps {
    return (this.given ??= pageDeps());
  }

  protected listFromShell() {
    return this.deps.invoke('list-microphones') as Promise<MediaDevice[]>;
  }

  protected isRunning() {
    return this.running;
  }

  /** Samples waiting to be played (tests, diagnostics). */
  queuedSamples(): number {
    return this.queue.length;
  }

  async start(index: number): Promise<void> {
    if (this.running) this.stop();
    this.running = true;
    const operation = ++this.operation;
    this.set({ error: null });
    try {
      const format = (await this.deps.invoke('start-microphone', { index })) as MicFormat;
      if (operation !== this.operation) {
        if (this.operation === operation + 1) {
          this.running = false;
          void this.deps.invoke('stop-microphone').catch(() => undefined);
        }
        return;
      }
      const channels = Math.max(1, format.channels | 0);
      const cap = PROCESSOR_FRAMES * channels * QUEUE_BUFFERS;
      this.graph = this.deps.makeGraph(format, (outputs) => {
        this.queue = drain(this.queue, outputs);
      });
      this.set({ audioStream: this.graph.stream });
      this.poll = setInterval(() => {
        if (!this.running || this.polling) return;
        this.polling = true;
        (this.deps.invoke('get-microphone-chunk', { chunkSize: PROCESSOR_FRAMES * channels * 4 }) as Promise<string>)
          .then((text) => {
            if (typeof text === 'string' && text !== '' && this.running && operation === this.operation) this.queue = enqueue(this.queue, decodeChunk(text), cap);
          })
          .catch(() => undefined)
          .finally(() => {
            this.polling = false;
          });
      }, POLL_MS);
      await this.graph.resume().catch(() => undefined);
    } catch (error) {
      if (operation !== this.operation) return;
      this.running = false;
      this.set({ error: humanizeError(error, "Couldn't start the microphone.") });
    }
  }

  stop(): void {
    this.operation += 1;
    this.running = false;
    if (this.poll) clearInterval(this.poll);
    this.poll = null;
    this.polling = false;
    this.queue = new Float32Array(0);
    this.graph?.close();
    this.graph = null;
    this.set({ audioStream: null, error: null });
    void this.deps.invoke('stop-microphone').catch(() => undefined);
  }

  /** The microphone's stream for a call, starting the microphone (the chosen one, else the default) when it is not running. */
  async ensureStream(): Promise<MediaStream | null> {
    const live = this.state.audioStream?.getAudioTracks().some((t) => t.readyState !== 'ended');
    if (this.running && live) return this.state.audioStream;
    if (this.state.selectedIndex === null) await this.listDevices();
    this.set({ enabled: true });
    await this.start(this.state.selectedIndex ?? 0);
    return this.state.audioStream;
  }

  async resumeContext(): Promise<void> {
    if (this.graph?.suspended()) await this.graph.resume().catch(() => undefined);
  }

  ownsTrack(track: MediaStreamTrack): boolean {
    return !!this.state.audioStream?.getTracks().includes(track);
  }
}
