import { act, renderHook } from '@testing-library/react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import type { ReactNode } from 'react';
import { useUploadFile } from './use_upload_file';
import { uploadFile } from './upload_file';

vi.mock('./upload_file', () => ({ uploadFile: vi.fn() }));

let client = new QueryClient();
const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
beforeEach(() => {
  client = new QueryClient();
});

it('reports progress, hands each upload its own signal, and cancels it', async () => {
  let signal: AbortSignal | undefined;
  let report: (percent: number) => void = () => {};
  let finish: (record: unknown) => void = () => {};
  vi.mocked(uploadFile).mockImplementation((_file, _target, _placement, onProgress, s) => {
    signal = s;
    report = onProgress!;
    return new Promise((resolve, reject) => {
      finish = resolve as (record: unknown) => void;
      s?.addEventListener('abort', () => reject(new Error('Upload cancelled')));
    });
  });
  const { result } = renderHook(() => useUploadFile(), { wrapper });

  let first!: Promise<unknown>;
  act(() => void (first = result.current.upload(new Blob(['a'])).catch((e: Error) => e.message)));
  act(() => report(42));
  expect([result.current.uploading, result.current.progress]).toEqual([true, 42]);
  let outcome: unknown;
  await act(async () => {
    result.current.cancel();
    outcome = await first;
  });
  expect(outcome).toBe('Upload cancelled');
  expect(signal?.aborted).toBe(true);
  expect(result.current.uploading).toBe(false);

  let second!: Promise<unknown>;
  act(() => void (second = result.current.upload(new Blob(['b']))));
  await act(async () => finish({ id: 'f2' }));
  await expect(second).resolves.toEqual({ id: 'f2' });
  expect([result.current.uploading, result.current.progress, result.current.error]).toEqual([false, 100, null]);
});

it('keeps the uploaded record under its own key', async () => {
  vi.mocked(uploadFile).mockResolvedValue({ id: 'f9', name: 'plan.pdf' } as never);
  const { result } = renderHook(() => useUploadFile(), { wrapper });
  await act(async () => void (await result.current.upload(new Blob(['x']))));
  expect(client.getQueryData(['file', 'f9'])).toEqual({ id: 'f9', name: 'plan.pdf' });
});
