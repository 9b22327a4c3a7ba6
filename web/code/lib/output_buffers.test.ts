import { describe, expect, it, vi } from 'vitest';
import { CodeOutputBuffers, type CodeExecutionChunk } from './output_buffers';

const WS = 'w1';
const live = (seq: number | undefined, chunk: string, over: Record<string, unknown> = {}) => ({ workspaceId: WS, executionId: 'e1', seq, chunk, ...over });

function deferred() {
  let resolve!: (chunks: CodeExecutionChunk[]) => void;
  const promise = new Promise<CodeExecutionChunk[]>((r) => (resolve = r));
  return { promise, resolve };
}

describe('execution output merged by seq', () => {
  it.each<[string, Array<[number | undefined, string]>, string]>([
    ['in order', [[1, 'a'], [2, 'b'], [3, 'c']], 'abc'],
    ['out of order', [[2, 'b'], [3, 'c'], [1, 'a']], 'abc'],
    ['repeats of the same or a lower seq', [[1, 'a'], [2, 'b'], [2, 'b'], [1, 'a'], [3, 'c']], 'abc'],
    ['a gap filled late', [[1, 'a'], [3, 'c'], [2, 'b']], 'abc'],
    ['unnumbered chunks after what arrived', [[1, 'a'], [undefined, '!'], [2, 'b']], 'a!b'],
  ])('%s', (_name, events, want) => {
    const buffers = new CodeOutputBuffers(WS, async () => []);
    for (const [seq, chunk] of events) buffers.onLive(live(seq, chunk));
    expect(buffers.get('e1')!.text).toBe(want);
  });

  it('keeps fetched chunks older than a live chunk that arrived during the fetch, each once', async () => {
    const fetch = deferred();
    const buffers = new CodeOutputBuffers(WS, () => fetch.promise);
    buffers.ensure('e1');
    buffers.onLive(live(4, 'd'));
    buffers.onLive(live(5, 'e'));
    fetch.resolve([{ seq: 1, chunk: 'a' }, { seq: 2, chunk: 'b' }, { seq: 3, chunk: 'c' }, { seq: 4, chunk: 'd' }]);
    await fetch.promise;
    await Promise.resolve();
    expect(buffers.get('e1')!.text).toBe('abcde');
    expect(buffers.get('e1')!.lastSeq).toBe(5);
  });

  it('fetches a log once however often the run is shown, and ignores a failed fetch', async () => {
    const fetchLogs = vi.fn().mockRejectedValueOnce(new Error('down')).mockResolvedValue([{ seq: 1, chunk: 'x' }]);
    const buffers = new CodeOutputBuffers(WS, fetchLogs);
    buffers.ensure('e1');
    buffers.ensure('e1');
    await Promise.resolve();
    expect(fetchLogs).toHaveBeenCalledTimes(1);
    expect(buffers.get('e1')!.text).toBe('');
  });

  it.each([
    ['another workspace', { workspaceId: 'w2' }],
    ['no execution id', { executionId: undefined }],
    ['no chunk', { chunk: undefined }],
  ])('ignores an event of %s', (_name, over) => {
    const buffers = new CodeOutputBuffers(WS, async () => []);
    buffers.onLive(live(1, 'a', over));
    expect(buffers.get('e1')?.text ?? '').toBe('');
  });

  it('renders the merged text, not the arrival order', () => {
    const buffers = new CodeOutputBuffers(WS, async () => []);
    buffers.onLive(live(2, 'fail\u001b[0m'));
    buffers.onLive(live(1, '\u001b[31m'));
    expect(buffers.get('e1')!.stream.spans()).toEqual([{ text: 'fail', color: '#f87171' }]);
  });
});
