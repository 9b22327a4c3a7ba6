import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import { setActiveOrganisation } from '../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../app/testing';
import { useCreateMeeting, useEndMeeting, useMeetingAvailability, useStartMeeting } from './queries';

const client = () => new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: Infinity }, mutations: { retry: false } } });
const wrapper = (queryClient: QueryClient) => ({ children }: { children: ReactNode }) => <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>;

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

const invalidated = (spy: { mock: { calls: unknown[][] } }) => spy.mock.calls.map(([filters]) => (filters as { queryKey: unknown }).queryKey);

it.each([
  ['ending succeeds', 204],
  ['ending fails (someone ended it meanwhile)', 409],
])('%s: the lists, the meeting and the calendar refresh', async (_name, status) => {
  installFakeRoutes({ 'POST /meetings/m1/end': answer(status, status === 204 ? undefined : { message: 'Already ended' }) });
  const queryClient = client();
  const spy = vi.spyOn(queryClient, 'invalidateQueries');
  const { result } = renderHook(() => useEndMeeting(), { wrapper: wrapper(queryClient) });
  await act(() => result.current.mutateAsync('m1').catch(() => undefined));
  expect(invalidated(spy)).toEqual([['meetings'], ['meeting', 'm1'], ['calendar-events']]);
});

it('starting refreshes every meeting list; creating refreshes this organisation and the calendar', async () => {
  installFakeRoutes({ 'POST /meetings/m1/start': answer(200, { id: 'm1' }), 'POST /meetings': answer(200, { id: 'm2' }) });
  const queryClient = client();
  const spy = vi.spyOn(queryClient, 'invalidateQueries');
  const start = renderHook(() => useStartMeeting(), { wrapper: wrapper(queryClient) });
  await act(() => start.result.current.mutateAsync('m1'));
  const create = renderHook(() => useCreateMeeting(), { wrapper: wrapper(queryClient) });
  await act(() => create.result.current.mutateAsync({ title: 'x', inviteeIds: [], call: false }));
  expect(invalidated(spy)).toEqual([['meetings'], ['meeting', 'm1'], ['calendar-events'], ['meetings', 'org-1'], ['calendar-events']]);
});

it('keys availability by the sorted user ids and waits without a query', async () => {
  installFakeRoutes({ 'GET /meetings/calendar/availability': answer(200, { intervals: [] }) });
  const queryClient = client();
  const { result } = renderHook(() => useMeetingAvailability({ userIds: ['u2', 'u1'], from: 'a' }), { wrapper: wrapper(queryClient) });
  await waitFor(() => expect(result.current.isSuccess).toBe(true));
  expect(queryClient.getQueryCache().getAll().map((q) => q.queryKey)).toEqual([['meeting-availability', 'org-1', 'u1,u2', 'a', null]]);
  const idle = renderHook(() => useMeetingAvailability(null), { wrapper: wrapper(client()) });
  expect(idle.result.current.fetchStatus).toBe('idle');
});
