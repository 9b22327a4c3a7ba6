import { REFRESH_DELAY_MS, UploadQueue, uploadFolderTree, type UploadQueueDeps } from './upload_queue';
import type { DrivePlace } from '../types';

interface Pending { file: File; place: DrivePlace; progress(p: number): void; resolve(): void; reject(e: unknown): void; signal: AbortSignal }

function harness(limit?: number) {
  const pending: Pending[] = [];
  const toasts: string[] = [];
  const refresh = vi.fn();
  const deps: UploadQueueDeps = {
    upload: (file, place, progress, signal) => new Promise<void>((resolve, reject) => {
      signal.addEventListener('abort', () => reject(new Error('aborted')));
      pending.push({ file, place, progress, resolve, reject, signal });
    }),
    maxFileSize: () => limit,
    tooLarge: (m) => toasts.push(m),
    errorText: (e) => (e instanceof Error ? e.message : 'failed'),
    refresh,
    now: () => 1000,
  };
  return { queue: new UploadQueue(deps), pending, toasts, refresh };
}

const file = (name: string, size = 1) => new File([new Uint8Array(size)], name);
const settle = () => vi.advanceTimersByTimeAsync(0);
const here: DrivePlace = { folderId: 'f1', driveId: 'd1' };

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('the upload queue', () => {
  it('skips a file over the limit with a toast by name and uploads the rest side by side', async () => {
    const { queue, pending, toasts } = harness(10 * 1024 * 1024);
    queue.enqueue([file('small.pdf', 5 * 1024 * 1024), file('big.pdf', 20 * 1024 * 1024), file('other.txt')], here);
    expect(toasts).toEqual(['big.pdf is larger than the 10.0 MB upload limit.']);
    expect(pending.map((p) => p.file.name)).toEqual(['small.pdf', 'other.txt']);
    expect(queue.snapshot().map((i) => [i.id, i.status, i.progress])).toEqual([['up-1000-1', 'uploading', 0], ['up-1000-2', 'uploading', 0]]);
  });

  it('writes progress, ends done at 100, and reloads once 400 ms after the last end', async () => {
    const { queue, pending, refresh } = harness();
    queue.enqueue([file('a'), file('b')], here);
    pending[0]!.progress(40);
    expect(queue.snapshot()[0]!.progress).toBe(40);
    pending[0]!.resolve();
    await settle();
    expect(queue.snapshot()[0]).toMatchObject({ status: 'done', progress: 100 });
    await vi.advanceTimersByTimeAsync(REFRESH_DELAY_MS - 100);
    pending[1]!.resolve();
    await settle();
    await vi.advanceTimersByTimeAsync(REFRESH_DELAY_MS - 1);
    expect(refresh).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(refresh).toHaveBeenCalledTimes(1);
  });

  it('shows Cancelled at once and never turns it into Failed', async () => {
    const { queue, pending } = harness();
    queue.enqueue([file('a')], here);
    const id = queue.snapshot()[0]!.id;
    queue.cancel(id);
    expect(queue.snapshot()[0]!.status).toBe('cancelled');
    expect(pending[0]!.signal.aborted).toBe(true);
    await settle();
    expect(queue.snapshot()[0]!.status).toBe('cancelled');
    queue.retry(id);
    expect(pending).toHaveLength(1);
  });

  it('keeps a failure with its reason, and a retry goes to the place first meant even if another is open now', async () => {
    const { queue, pending } = harness();
    queue.enqueue([file('a')], here);
    pending[0]!.reject(new Error('Disk full'));
    await settle();
    expect(queue.snapshot()[0]).toMatchObject({ status: 'error', error: 'Disk full', progress: 0 });
    expect(queue.uploading).toBe(false);
    queue.retry(queue.snapshot()[0]!.id);
    expect(queue.snapshot()[0]).toMatchObject({ status: 'uploading', progress: 0, error: undefined });
    expect(pending[1]!.place).toEqual(here);
    expect(pending[1]!.signal).not.toBe(pending[0]!.signal);
  });

  it('offers no clearing while anything uploads, then keeps only uploading items', async () => {
    const { queue, pending } = harness();
    queue.enqueue([file('a'), file('b')], here);
    pending[0]!.resolve();
    await settle();
    queue.clearFinished();
    expect(queue.snapshot()).toHaveLength(2);
    pending[1]!.reject(new Error('x'));
    await settle();
    queue.clearFinished();
    expect(queue.snapshot()).toEqual([]);
  });
});

describe('folder upload', () => {
  const inFolder = (relative: string) => {
    const f = file(relative.split('/').pop()!);
    Object.defineProperty(f, 'webkitRelativePath', { value: relative });
    return f;
  };

  it('creates each directory once, one at a time, and files each group in its folder', async () => {
    const made: Array<{ name: string; parentId?: string; driveId?: string }> = [];
    const enqueued: Array<[string[], DrivePlace]> = [];
    let n = 0;
    await uploadFolderTree(
      [inFolder('Reports/2024/q1.pdf'), inFolder('Reports/2024/q2.pdf'), inFolder('Reports/readme.txt')],
      { folderId: 'open', driveId: 'd1' },
      async (input) => { made.push(input); return { id: `new-${++n}` }; },
      (files, place) => enqueued.push([files.map((f) => f.name), place]),
      () => undefined,
    );
    expect(made).toEqual([{ name: 'Reports', parentId: 'open', driveId: 'd1' }, { name: '2024', parentId: 'new-1', driveId: 'd1' }]);
    expect(enqueued).toEqual([[['q1.pdf', 'q2.pdf'], { folderId: 'new-2', driveId: 'd1' }], [['readme.txt'], { folderId: 'new-1', driveId: 'd1' }]]);
  });

  it('skips a group whose folder cannot be made and goes on with the others', async () => {
    const failures: unknown[] = [];
    const enqueued: string[][] = [];
    await uploadFolderTree(
      [inFolder('A/x.txt'), inFolder('B/y.txt'), file('top.txt')],
      { folderId: null, driveId: null },
      async (input) => { if (input.name === 'A') throw new Error('no'); return { id: input.name }; },
      (files) => enqueued.push(files.map((f) => f.name)),
      (e) => failures.push(e),
    );
    expect(failures).toHaveLength(1);
    expect(enqueued).toEqual([['y.txt'], ['top.txt']]);
  });
});
