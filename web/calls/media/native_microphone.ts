import { humanizeError } from '../../app/api';
import { invoke } from '../../app/bridge';
import { MICROPHONE_PROCESSOR, SampleQueue, type MicrophoneProcessorOptions } from './microphone_queue';
import workletUrl from './microphone_worklet.ts?worker&url';
import type { MediaDevice } from './native_device_list';
import { NativeDeviceStore, type NativeStoreState } from './native_store';

/**
 * The shell's microphone as a media stream: float samples polled every 20 ms are handed to
 * an audio worklet, which queues them and plays them on the audio thread into a stream
 * destination. The queue is held to three processor buffers, oldest samples dropped first.
 * Where the web view has no audio worklet, a script processor on the page plays the same
 * queue with the same limits.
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

/** The audio graph that plays the queue; tests give a stand-in. */
export interface MicrophoneGraph {
  stream: MediaStream;
  /** Queues a chunk of interleaved samples (the graph may take over its buffer). */
  push(chunk: Float32Array): void;
  resume(): Promise<void>;
  suspended(): boolean;
  close(): void;
}

export interface NativeMicrophoneDeps {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Builds the graph for this format, its queue keeping at most `cap` samples before an append. */
  makeGraph(format: MicFormat, cap: number): Promise<MicrophoneGraph>;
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

function closeContext(context: AudioContext, nodes: AudioNode[]) {
  for (const node of nodes) {
    try {
      if (node instanceof AudioScheduledSourceNode) node.stop();
      node.disconnect();
    } catch {
      // already stopped
    }
  }
  void context.close().catch(() => undefined);
}

/**
 * A looping source of one silent frame, started: a context starts rendering when a source
 * begins to play, with or without a user's gesture behind the start (WebKit does not always
 * honour a `resume` that none is behind).
 */
function silentSource(context: AudioContext, channels: number): AudioBufferSourceNode {
  const source = context.createBufferSource();
  source.buffer = context.createBuffer(channels, 1, context.sampleRate);
  source.loop = true;
  return source;
}

/** The queue played on the audio thread by the worklet; chunks cross to it through the node's port. */
async function workletGraph(context: AudioContext, source: AudioBufferSourceNode, channels: number, cap: number): Promise<MicrophoneGraph> {
  await context.audioWorklet.addModule(workletUrl);
  const processorOptions: MicrophoneProcessorOptions = { cap };
  const node = new AudioWorkletNode(context, MICROPHONE_PROCESSOR, {
    numberOfInputs: 1,
    numberOfOutputs: 1,
    outputChannelCount: [channels],
    processorOptions,
  });
  const destination = context.createMediaStreamDestination();
  source.connect(node);
  node.connect(destination);
  return {
    stream: destination.stream,
    push: (chunk) => node.port.postMessage(chunk, [chunk.buffer]),
    resume: () => context.resume(),
    suspended: () => context.state === 'suspended',
    close: () => {
      node.port.close();
      closeContext(context, [source, node]);
    },
  };
}

/** The same queue played by a script processor on the page's thread, a buffer of 1024 frames at a time. */
function scriptProcessorGraph(context: AudioContext, source: AudioBufferSourceNode, channels: number, cap: number): MicrophoneGraph {
  const queue = new SampleQueue(cap);
  const processor = context.createScriptProcessor(PROCESSOR_FRAMES, channels, channels);
  const destination = context.createMediaStreamDestination();
  source.connect(processor);
  processor.connect(destination);
  processor.onaudioprocess = (event) => {
    queue.pull(Array.from({ length: channels }, (_, c) => event.outputBuffer.getChannelData(c)));
  };
  return {
    stream: destination.stream,
    push: (chunk) => queue.push(chunk),
    resume: () => context.resume(),
    suspended: () => context.state === 'suspended',
    close: () => {
      queue.clear();
      closeContext(context, [source, processor]);
    },
  };
}

async function pageGraph(format: MicFormat, cap: number): Promise<MicrophoneGraph> {
  const channels = Math.max(1, format.channels | 0);
  const context = new AudioContext({ sampleRate: format.sample_rate });
  // Started in the same task as the context, before the worklet's module loads: a start that
  // comes later may leave the context suspended in WebKit.
  const source = silentSource(context, channels);
  source.start();
  void context.resume().catch(() => undefined);
  try {
    // `audioWorklet` is missing outside secure contexts and in older web views.
    if (context.audioWorklet) return await workletGraph(context, source, channels, cap);
    return scriptProcessorGraph(context, source, channels, cap);
  } catch (error) {
    void context.close().catch(() => undefined);
    throw error;
  }
}

const pageDeps = (): NativeMicrophoneDeps => ({ invoke, makeGraph: pageGraph });

export class NativeMicrophoneSource extends NativeDeviceStore<NativeMicrophoneState> {
  protected readonly listFailedText = "Couldn't list microphones.";
  protected readonly preferDefault = true;
  private running = false;
  private graph: MicrophoneGraph | null = null;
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

  async start(index: number): Promise<void> {
    if (this.running) this.stop();
    this.running = true;
    const operation = ++this.operation;
    this.set({ error: null });
    let capturing = false;
    try {
      const format = (await this.deps.invoke('start-microphone', { index })) as MicFormat;
      if (operation !== this.operation) {
        if (this.operation === operation + 1) {
          this.running = false;
          void this.deps.invoke('stop-microphone').catch(() => undefined);
        }
        return;
      }
      capturing = true;
      const channels = Math.max(1, format.channels | 0);
      const graph = await this.deps.makeGraph(format, PROCESSOR_FRAMES * channels * QUEUE_BUFFERS);
      // A stop or another start while the graph was being built has already dealt with the shell.
      if (operation !== this.operation) {
        graph.close();
        return;
      }
      this.graph = graph;
      this.set({ audioStream: graph.stream });
      this.poll = setInterval(() => {
        if (!this.running || this.polling) return;
        this.polling = true;
        (this.deps.invoke('get-microphone-chunk', { chunkSize: PROCESSOR_FRAMES * channels * 4 }) as Promise<string>)
          .then((text) => {
            if (typeof text === 'string' && text !== '' && this.running && operation === this.operation) graph.push(decodeChunk(text));
          })
          .catch(() => undefined)
          .finally(() => {
            this.polling = false;
          });
      }, POLL_MS);
      await graph.resume().catch(() => undefined);
    } catch (error) {
      if (operation !== this.operation) return;
      this.running = false;
      // The shell started capturing but nothing will poll it: leave the microphone off.
      if (capturing) void this.deps.invoke('stop-microphone').catch(() => undefined);
      this.set({ error: humanizeError(error, "Couldn't start the microphone.") });
    }
  }

  stop(): void {
    this.operation += 1;
    this.running = false;
    if (this.poll) clearInterval(this.poll);
    this.poll = null;
    this.polling = false;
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
