import { QueryClientProvider, useMutation, useQuery } from '@tanstack/react-query';
import { renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { ApiError } from '../api';
import { answer, installFakeTransport, installMemoryVault, resetFakes } from '../testing';
import { useUsers } from './account_queries';
import { appendToNewestPage, flattenCursorPages } from './cursor_pages';
import { setErrorToaster, type ErrorToaster } from './error_toasts';
import { createAppQueryClient } from './query_client';
import { userKeys } from './query_keys';

function setup() {
  const toasts = { error: [] as string[], throttled: [] as string[] };
  const fake: ErrorToaster = {
    toastError: (error) => void toasts.error.push((error as Error).message),
    toastErrorThrottled: (error) => void toasts.throttled.push((error as Error).message),
  };
  setErrorToaster(fake);
  const client = createAppQueryClient();
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return { client, toasts, wrapper };
}

afterEach(() => setErrorToaster(null));

describe('the query client', () => {
  it('does not retry or refetch on focus by default', () => {
    const { client } = setup();
    expect(client.getDefaultOptions().queries).toMatchObject({ retry: false, refetchOnWindowFocus: false });
  });

  it('raises the throttled toast for a failed query unless it opts out, and a toast for every failed mutation', async () => {
    const { client, toasts } = setup();
    const fail = () => Promise.reject(new ApiError(500, ''));
    await client.fetchQuery({ queryKey: ['a'], queryFn: fail }).catch(() => {});
    await client.fetchQuery({ queryKey: ['b'], queryFn: fail, meta: { suppressErrorToast: true } }).catch(() => {});
    const mutation = () =>
      client.getMutationCache().build(client, { mutationFn: fail }).execute(undefined).catch(() => {});
    await mutation();
    await mutation();
    expect(toasts.throttled).toEqual(['Something went wrong on our end — please try again in a moment.']);
    expect(toasts.error).toHaveLength(2);
  });

  it('leaves a mutation that reports its own failure without the shared toast', async () => {
    const { client, toasts } = setup();
    const fail = () => Promise.reject(new ApiError(409, 'taken'));
    await client.getMutationCache().build(client, { mutationFn: fail, meta: { suppressErrorToast: true } }).execute(undefined).catch(() => {});
    expect(toasts.error).toEqual([]);
  });

  it('runs a mutation’s own error handler besides the shared toast', async () => {
    const { toasts, wrapper } = setup();
    const own = vi.fn();
    const { result } = renderHook(() => useMutation({ mutationFn: () => Promise.reject(new Error('x')), onError: own }), { wrapper });
    result.current.mutate();
    await waitFor(() => expect(own).toHaveBeenCalled());
    expect(toasts.error).toEqual(['x']);
  });
});

describe('the stand-in toaster', () => {
  it('shows one toast for three failures with the same text within 30 s', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    try {
      setErrorToaster(null);
      const client = createAppQueryClient();
      const fail = (key: number) =>
        client.fetchQuery({ queryKey: ['q', key], queryFn: () => Promise.reject(new ApiError(503, '')) }).catch(() => {});
      for (const key of [1, 2, 3]) await fail(key);
      expect(warn).toHaveBeenCalledTimes(1);
      vi.setSystemTime(Date.now() + 30_001);
      await fail(4);
      expect(warn).toHaveBeenCalledTimes(2);
    } finally {
      warn.mockRestore();
      vi.useRealTimers();
    }
  });
});

describe('query keys and shared hooks', () => {
  beforeEach(() => resetFakes());

  it('useUsers with b, a and with a, b share one cache entry and one request', async () => {
    installMemoryVault();
    const requests = installFakeTransport(() => answer(200, [{ id: 'a', email: 'a@x' }, { id: 'b', email: 'b@x' }]));
    const { wrapper } = setup();
    expect(userKeys.byIds(['b', 'a'])).toEqual(userKeys.byIds(['a', 'b']));
    const { result } = renderHook(() => [useUsers(['b', 'a']), useUsers(['a', 'b'])] as const, { wrapper });
    await waitFor(() => expect(result.current[1].data).toHaveLength(2));
    expect(requests.map((r) => new URL(r.url).search)).toEqual(['?ids=b&ids=a']);
  });

  it('does not fetch users without ids', () => {
    const { wrapper } = setup();
    const { result } = renderHook(() => useUsers([]), { wrapper });
    expect(result.current.fetchStatus).toBe('idle');
  });
});

describe('cursor pages', () => {
  const data = {
    pages: [
      { items: [{ id: '3' }, { id: '4' }], nextCursor: 'c1' },
      { items: [{ id: '1' }, { id: '2' }] },
    ],
    pageParams: [undefined, 'c1'],
  };

  it('read oldest to newest', () => {
    expect(flattenCursorPages(data).map((i) => i.id)).toEqual(['1', '2', '3', '4']);
  });

  it('take a realtime record into the newest page once', () => {
    const once = appendToNewestPage(data, { id: '5' });
    expect(flattenCursorPages(once).map((i) => i.id)).toEqual(['1', '2', '3', '4', '5']);
    expect(appendToNewestPage(once, { id: '1' })).toBe(once);
  });
});
