/**
 * The microphone's sample queue (floats, channels interleaved, oldest first), kept as the
 * chunks the poll handed over so that neither an append nor a render copies or allocates
 * samples: it runs on the audio rendering thread inside the worklet.
 */
export class SampleQueue {
  private chunks: Float32Array[] = [];
  /** Samples of the first chunk already played or dropped. */
  private head = 0;
  private size = 0;

  /** @param cap the most samples kept before an append; a larger chunk is still appended whole. */
  constructor(private readonly cap: number) {}

  get length(): number {
    return this.size;
  }

  /** Appends a chunk, first dropping the oldest samples so the queue then holds at most `cap` (at most the whole queue). */
  push(chunk: Float32Array): void {
    if (chunk.length === 0) return;
    this.drop(Math.max(0, this.size + chunk.length - this.cap));
    this.chunks.push(chunk);
    this.size += chunk.length;
  }

  /**
   * Fills the output channels, frame by frame, from the front of the queue (the sample at
   * frame × channels + c goes to channel c) and 0 past its end; what was played leaves the
   * queue. Answers whether the queue ran short.
   */
  pull(outputs: Float32Array[]): boolean {
    const channels = outputs.length;
    const frames = outputs[0]?.length ?? 0;
    let chunk = this.chunks[0];
    let at = this.head;
    let index = 0;
    for (let frame = 0; frame < frames; frame++) {
      for (let c = 0; c < channels; c++) {
        while (chunk && at >= chunk.length) {
          this.chunks.shift();
          chunk = this.chunks[0];
          at = 0;
        }
        outputs[c]![frame] = chunk ? chunk[at++]! : 0;
        if (chunk) index += 1;
      }
    }
    this.head = at;
    this.size -= index;
    if (this.size === 0) this.clear();
    return index < frames * channels;
  }

  clear(): void {
    this.chunks = [];
    this.head = 0;
    this.size = 0;
  }

  private drop(count: number): void {
    let left = Math.min(count, this.size);
    this.size -= left;
    while (left > 0) {
      const first = this.chunks[0]!;
      const rest = first.length - this.head;
      if (left < rest) {
        this.head += left;
        return;
      }
      left -= rest;
      this.chunks.shift();
      this.head = 0;
    }
  }
}

/** The name the worklet registers its processor under. */
export const MICROPHONE_PROCESSOR = 'native-microphone';

export interface MicrophoneProcessorOptions {
  /** Samples the queue keeps before an append. */
  cap: number;
}
