import { SampleQueue } from './microphone_queue';

/** Pushes the chunks, then renders one buffer of `frames` per entry of `pulls`; answers what each render played and what is left. */
function run(cap: number, chunks: number[][], channels: number, pulls: number[]) {
  const queue = new SampleQueue(cap);
  for (const chunk of chunks) queue.push(new Float32Array(chunk));
  const played = pulls.map((frames) => {
    const outputs = Array.from({ length: channels }, () => new Float32Array(frames).fill(NaN));
    const short = queue.pull(outputs);
    return { channels: outputs.map((o) => [...o]), short };
  });
  return { played, left: queue.length };
}

describe('the microphone sample queue', () => {
  it.each([
    ['an empty chunk leaves the queue', 6, [[1, 2], []], 1, [2], [{ channels: [[1, 2]], short: false }], 0],
    ['chunks that fit are played in order, across chunk ends', 6, [[1, 2], [3]], 1, [3], [{ channels: [[1, 2, 3]], short: false }], 0],
    ['an overflowing chunk drops the oldest samples first', 6, [[1, 2, 3, 4, 5], [6, 7, 8]], 1, [6], [{ channels: [[3, 4, 5, 6, 7, 8]], short: false }], 0],
    ['the drop can end inside a chunk', 6, [[1, 2, 3], [4, 5, 6], [7]], 1, [3], [{ channels: [[2, 3, 4]], short: false }], 3],
    ['a chunk larger than the cap is still appended whole', 6, [[1, 2], [3, 4, 5, 6, 7, 8, 9]], 1, [7], [{ channels: [[3, 4, 5, 6, 7, 8, 9]], short: false }], 0],
    ['interleaved samples go to their channels, silence past the end', 6, [[1, -1, 2, -2, 3]], 2, [3], [{ channels: [[1, 2, 3], [-1, -2, 0]], short: true }], 0],
    ['a render takes only its own frames and the next goes on from there', 8, [[1, 2, 3], [4, 5]], 1, [2, 2, 2], [{ channels: [[1, 2]], short: false }, { channels: [[3, 4]], short: false }, { channels: [[5, 0]], short: true }], 0],
    ['an empty queue plays silence', 6, [], 2, [2], [{ channels: [[0, 0], [0, 0]], short: true }], 0],
  ])('%s', (_name, cap, chunks, channels, pulls, played, left) => {
    expect(run(cap, chunks, channels, pulls)).toEqual({ played, left });
  });

  it('starts afresh after running dry and after a clear', () => {
    const queue = new SampleQueue(4);
    queue.push(new Float32Array([1]));
    queue.pull([new Float32Array(2)]);
    queue.push(new Float32Array([2, 3]));
    const out = new Float32Array(2);
    queue.pull([out]);
    queue.push(new Float32Array([4]));
    queue.clear();
    expect([[...out], queue.length, queue.pull([new Float32Array(1)])]).toEqual([[2, 3], 0, true]);
  });
});
