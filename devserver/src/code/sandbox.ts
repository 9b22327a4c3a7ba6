/**
 * The stand-in sandbox: it never runs the command it is given. Each run gets canned output chosen
 * from the kind and the command's first word, handed out one chunk per tick of a clock that tests
 * shorten; standard input is echoed back; "cat" waits for input until it is cancelled.
 */
import type { ExecutionKind, ExecutionStatus } from './records.ts';

/** The tick of the stand-in sandbox and the agent runs; tests set it to a few milliseconds. */
export const sandboxClock = { stepMs: 150 };

const ESC = '\u001b';
const green = (s: string) => `${ESC}[32m${s}${ESC}[0m`;
const red = (s: string) => `${ESC}[31m${s}${ESC}[0m`;
const bold = (s: string) => `${ESC}[1m${s}${ESC}[22m`;
const dim = (s: string) => `${ESC}[2m${s}${ESC}[22m`;

export interface Script {
  chunks: string[];
  exitCode: number;
  /** Waits for standard input (or a cancel) after its output. */
  interactive: boolean;
}

/** The most ticks a run may take before it counts as timed out. */
export const MAX_TICKS = 400;

export function cannedScript(kind: ExecutionKind, command: string, topLevel: readonly string[]): Script {
  if (kind === 'test') {
    const failing = /\bfail/.test(command);
    return {
      chunks: [
        `${dim('$')} ${command}\n`, 'RUN  v3.2.0 /sandbox\n', 'Collecting tests 0%\rCollecting tests 50%\rCollecting tests 100%\n',
        failing ? ` ${red('✗')} src/greet.test.ts > greets\n` : ` ${green('✓')} src/greet.test.ts (1 test)\n`,
        failing ? `${bold('Tests')}  ${red('1 failed')} (1)\n` : `${bold('Tests')}  ${green('1 passed')} (1)\n`,
      ],
      exitCode: failing ? 1 : 0,
      interactive: false,
    };
  }
  if (kind === 'lint') return { chunks: [`${dim('$')} ${command}\n`, 'Checking 5 files\n', `${green('✔')} No problems found\n`], exitCode: 0, interactive: false };
  if (kind === 'build') {
    return { chunks: [`${dim('$')} ${command}\n`, 'building for production...\n', 'transforming (12) modules\rtransforming (48) modules\n', `${green('✓')} built in 1.20s\n`], exitCode: 0, interactive: false };
  }
  const [word = '', ...rest] = command.trim().split(/\s+/);
  switch (word) {
    case 'ls':
      return { chunks: [topLevel.join('\n') + (topLevel.length ? '\n' : '')], exitCode: 0, interactive: false };
    case 'node':
      return { chunks: ['v20.19.0\n'], exitCode: 0, interactive: false };
    case 'echo':
      return { chunks: [`${rest.join(' ')}\n`], exitCode: 0, interactive: false };
    case 'pwd':
      return { chunks: ['/sandbox\n'], exitCode: 0, interactive: false };
    case 'cat':
      return { chunks: [], exitCode: 0, interactive: true };
    case 'colors':
      return { chunks: [`${red('red')} ${green('green')} ${bold('bold')}\n`], exitCode: 0, interactive: false };
    case 'count': {
      const n = Math.min(Math.max(Number(rest[0]) || 5, 1), 200);
      return { chunks: Array.from({ length: n }, (_, i) => `line ${i + 1}\n`), exitCode: 0, interactive: false };
    }
    case 'exit': {
      const code = Number(rest[0]);
      return { chunks: [], exitCode: Number.isInteger(code) && code >= 0 && code < 256 ? code : 0, interactive: false };
    }
    default:
      return { chunks: [`sh: 1: ${word}: not found\n`], exitCode: 127, interactive: false };
  }
}

export interface SandboxSink {
  status(executionId: string, status: ExecutionStatus, exitCode: number | null): void;
  output(executionId: string, chunk: string): void;
}

interface Running {
  timer: NodeJS.Timeout | null;
  script: Script;
  ticks: number;
}

/** Moves runs through queued → running → done on the clock; each run's timer is its own, so a cancel stops it at once. */
export class SandboxRunner {
  private runs = new Map<string, Running>();
  constructor(private readonly sink: SandboxSink) {}

  start(executionId: string, script: Script): void {
    const run: Running = { timer: null, script, ticks: 0 };
    this.runs.set(executionId, run);
    run.timer = setTimeout(() => {
      this.sink.status(executionId, 'running', null);
      this.tick(executionId, 0);
    }, sandboxClock.stepMs);
  }

  isRunning(executionId: string): boolean {
    return this.runs.has(executionId);
  }

  /** Echoes a line of standard input into the run's output; false when the run is over. */
  input(executionId: string, data: string): boolean {
    if (!this.runs.has(executionId)) return false;
    this.sink.output(executionId, data);
    return true;
  }

  cancel(executionId: string): boolean {
    const run = this.runs.get(executionId);
    if (!run) return false;
    this.finish(executionId, run, 'cancelled', null);
    return true;
  }

  reset(): void {
    for (const run of this.runs.values()) if (run.timer) clearTimeout(run.timer);
    this.runs.clear();
  }

  private tick(executionId: string, index: number): void {
    const run = this.runs.get(executionId);
    if (!run) return;
    if (++run.ticks > MAX_TICKS) return this.finish(executionId, run, 'timed_out', null);
    if (index < run.script.chunks.length) this.sink.output(executionId, run.script.chunks[index]!);
    const done = index + 1 >= run.script.chunks.length && !run.script.interactive;
    if (done) return this.finish(executionId, run, run.script.exitCode === 0 ? 'succeeded' : 'failed', run.script.exitCode);
    run.timer = setTimeout(() => this.tick(executionId, index + 1), sandboxClock.stepMs);
  }

  private finish(executionId: string, run: Running, status: ExecutionStatus, exitCode: number | null): void {
    if (run.timer) clearTimeout(run.timer);
    this.runs.delete(executionId);
    this.sink.status(executionId, status, exitCode);
  }
}
