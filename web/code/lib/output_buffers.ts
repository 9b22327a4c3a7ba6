/**
 * The output of each execution, merged from live chunks and the fetched log by `seq`: every numbered
 * chunk appears once and in order, whichever source brought it first and in whatever order they came.
 * Lines the member typed into a run (no `seq`) stand after the output that had arrived when they were
 * typed. The rendered text is kept by a `TerminalStream`, fed incrementally while chunks arrive in
 * order and rebuilt only when an older chunk turns up late.
 */
import { TerminalStream } from './terminal_text';

export interface CodeExecutionChunk {
  seq: number;
  chunk: string;
}

interface Entry {
  /** The chunk's `seq`; local lines take the highest `seq` they followed, plus a half. */
  key: number;
  text: string;
}

export class CodeOutputBuffer {
  private entries: Entry[] = [];
  private seqs = new Set<number>();
  stream = new TerminalStream();
  lastSeq = 0;
  /** Changes with every change, for renderers. */
  version = 0;

  /** Adds a numbered chunk; false when it was already there. */
  addChunk(seq: number, text: string): boolean {
    if (this.seqs.has(seq)) return false;
    this.seqs.add(seq);
    this.insert({ key: seq, text });
    this.lastSeq = Math.max(this.lastSeq, seq);
    return true;
  }

  /** Adds text without a number (a line the member sent to the run's input, or a chunk the hub sent unnumbered). */
  addLocal(text: string): void {
    this.insert({ key: this.lastSeq + 0.5, text });
  }

  get text(): string {
    return this.entries.map((e) => e.text).join('');
  }

  private insert(entry: Entry): void {
    // Entries of one key keep their arrival order; a late, older chunk goes back in its place.
    let at = this.entries.length;
    while (at > 0 && this.entries[at - 1]!.key > entry.key) at--;
    this.entries.splice(at, 0, entry);
    if (at === this.entries.length - 1) this.stream.push(entry.text);
    else {
      this.stream = new TerminalStream();
      for (const e of this.entries) this.stream.push(e.text);
    }
    this.version++;
  }
}

export interface OutputEvent {
  workspaceId?: unknown;
  executionId?: unknown;
  seq?: unknown;
  chunk?: unknown;
}

/** The buffers of one workspace's executions, with a subscription for the terminal panel. */
export class CodeOutputBuffers {
  private buffers = new Map<string, CodeOutputBuffer>();
  private ensured = new Set<string>();
  private listeners = new Set<() => void>();
  private version = 0;

  constructor(
    private readonly workspaceId: string,
    private readonly fetchLogs: (executionId: string) => Promise<CodeExecutionChunk[]>,
  ) {}

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  snapshot = () => this.version;

  get(executionId: string): CodeOutputBuffer | undefined {
    return this.buffers.get(executionId);
  }

  /** A live "code.execution.output" event; anything not of this workspace or without a chunk is ignored. */
  onLive(event: OutputEvent): void {
    if (typeof event.executionId !== 'string' || typeof event.chunk !== 'string' || event.workspaceId !== this.workspaceId) return;
    const buffer = this.bufferOf(event.executionId);
    const changed = typeof event.seq === 'number' ? buffer.addChunk(event.seq, event.chunk) : (buffer.addLocal(event.chunk), true);
    if (changed) this.changed();
  }

  /** Appends what the member typed into a run, shown after the output received so far. */
  appendLocal(executionId: string, text: string): void {
    this.bufferOf(executionId).addLocal(text);
    this.changed();
  }

  /** Fetches a run's log once, the first time its output is shown; chunks already here from the live feed are not repeated. */
  ensure(executionId: string): void {
    if (this.ensured.has(executionId)) return;
    this.ensured.add(executionId);
    const buffer = this.bufferOf(executionId);
    this.changed();
    this.fetchLogs(executionId).then(
      (chunks) => {
        let changed = false;
        for (const c of [...chunks].sort((a, b) => a.seq - b.seq)) changed = buffer.addChunk(c.seq, c.chunk) || changed;
        if (changed) this.changed();
      },
      () => undefined,
    );
  }

  private bufferOf(executionId: string): CodeOutputBuffer {
    let buffer = this.buffers.get(executionId);
    if (!buffer) {
      buffer = new CodeOutputBuffer();
      this.buffers.set(executionId, buffer);
    }
    return buffer;
  }

  private changed(): void {
    this.version++;
    for (const l of this.listeners) l();
  }
}
