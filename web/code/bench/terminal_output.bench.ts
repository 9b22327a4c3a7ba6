// 1 MB of terminal output in 4 KB chunks through the output buffer: total time and the longest chunk.
// Run: npx tsx web/code/bench/terminal_output.bench.ts
import { performance } from 'node:perf_hooks';
import { CodeOutputBuffer } from '../lib/output_buffers';
import { cleanTerminalOutput, renderTerminalSpans } from '../lib/terminal_text';

const E = '\u001b';
function sample(bytes: number): string {
  const lines: string[] = [];
  let size = 0;
  for (let i = 0; size < bytes; i++) {
    const line = i % 5 === 0 ? `${E}[32m✓${E}[0m test ${i} passed in ${i % 97}ms\n`
      : i % 5 === 1 ? `Progress ${i % 100}%\rProgress ${(i + 50) % 100}%\n`
      : i % 5 === 2 ? `${E}[1;31merror${E}[22m: something at line ${i}${E}[0m\n`
      : i % 5 === 3 ? `${E}]0;title ${i}\u0007${E}[2Kplain output line number ${i}\n`
      : `\tindented ${E}[4munderlined${E}[24m ${'x'.repeat(i % 40)}\n`;
    lines.push(line);
    size += line.length;
  }
  return lines.join('');
}

const text = sample(1024 * 1024);
const CHUNK = 4096;
const chunks: string[] = [];
for (let at = 0; at < text.length; at += CHUNK) chunks.push(text.slice(at, at + CHUNK));

function run() {
  const buffer = new CodeOutputBuffer();
  let longest = 0;
  const start = performance.now();
  chunks.forEach((chunk, i) => {
    const t = performance.now();
    buffer.addChunk(i + 1, chunk);
    // What a redraw reads: the finished lines (kept) and the current line.
    buffer.stream.tail();
    longest = Math.max(longest, performance.now() - t);
  });
  return { total: performance.now() - start, longest, buffer };
}

run(); // warm-up
const times = Array.from({ length: 5 }, run);
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;
const whole = performance.now();
const reference = renderTerminalSpans(cleanTerminalOutput(text)).spans;
const wholeMs = performance.now() - whole;
const same = JSON.stringify(times[0]!.buffer.stream.spans()) === JSON.stringify(reference);
console.log(`chunks: ${chunks.length} of ${CHUNK} chars, ${(text.length / 1024).toFixed(0)} KiB`);
console.log(`incremental total: median ${median(times.map((t) => t.total)).toFixed(1)} ms; longest chunk: median ${median(times.map((t) => t.longest)).toFixed(2)} ms`);
console.log(`one whole-text pass: ${wholeMs.toFixed(1)} ms (re-cleaning per chunk would be ~${((wholeMs * chunks.length) / 2 / 1000).toFixed(1)} s)`);
console.log(`incremental result equals the whole-text pass: ${same}`);
