/**
 * The audio-thread half of the native microphone: plays the sample queue that the page's
 * poll feeds through the node's port (each message one chunk of interleaved floats, its
 * buffer transferred). Its input, a silent source that keeps the context rendering, is not
 * read. Loaded with `audioWorklet.addModule` from the app's own origin.
 */
import { MICROPHONE_PROCESSOR, SampleQueue, type MicrophoneProcessorOptions } from './microphone_queue';

// The audio worklet scope's own names (the DOM library has no types for them).
declare abstract class AudioWorkletProcessor {
  readonly port: MessagePort;
  constructor(options?: unknown);
}
declare function registerProcessor(name: string, processor: new (options: { processorOptions: MicrophoneProcessorOptions }) => AudioWorkletProcessor): void;

class NativeMicrophoneProcessor extends AudioWorkletProcessor {
  private readonly queue: SampleQueue;

  constructor(options: { processorOptions: MicrophoneProcessorOptions }) {
    super(options);
    this.queue = new SampleQueue(options.processorOptions.cap);
    this.port.onmessage = (event: MessageEvent<unknown>) => {
      if (event.data instanceof Float32Array) this.queue.push(event.data);
    };
  }

  process(_inputs: Float32Array[][], outputs: Float32Array[][]): boolean {
    const output = outputs[0];
    if (output) this.queue.pull(output);
    return true;
  }
}

registerProcessor(MICROPHONE_PROCESSOR, NativeMicrophoneProcessor);
