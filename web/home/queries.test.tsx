import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import { setActiveOrganisation } from '../app/auth';
import { answer, installFakeClock, installMemoryVault, resetFakes } from '../app/testing';
import { installFakeRoutes } from '../app/testing';
import { useMyEmployee } from '../hr';
import { todoKeys } from './keys';
import { useCreateTodo, useDailyBrief, useTodos, useUpdateTodo } from './queries';

const client = () => new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: Infinity } } });
const wrapper = (queryClient: QueryClient) => ({ children }: { children: ReactNode }) => <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>;

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

it('a to-do change refetches the list of the organisation', async () => {
  let todos = [{ id: 't1', title: 'One', completedAt: null }];
  const server = installFakeRoutes({
    'GET /todos': () => answer(200, todos),
    'POST /todos': (s) => {
      todos = [...todos, { id: 't2', title: (s.body as { title: string }).title, completedAt: null }];
      return answer(200, todos.at(-1));
    },
    'PATCH /todos/t1': answer(200, { id: 't1', title: 'One', completedAt: '2026-12-16T10:00:00Z' }),
  });
  const queryClient = client();
  const { result } = renderHook(() => ({ list: useTodos(), create: useCreateTodo(), update: useUpdateTodo() }), { wrapper: wrapper(queryClient) });
  await waitFor(() => expect(result.current.list.data).toHaveLength(1));
  await act(() => result.current.create.mutateAsync('Two'));
  await waitFor(() => expect(queryClient.getQueryData(todoKeys.all('org-1'))).toHaveLength(2));
  await act(() => result.current.update.mutateAsync({ id: 't1', completed: true }));
  expect(server.to('PATCH /todos/t1')[0]!.body).toEqual({ completed: true });
  expect(server.to('GET /todos').length).toBe(3);
});

it('the daily brief is read once and a failure is not retried by itself', async () => {
  const server = installFakeRoutes({ 'POST /ai/daily-digest': answer(500, { message: 'model down' }) });
  const queryClient = client();
  const first = renderHook(() => useDailyBrief(), { wrapper: wrapper(queryClient) });
  await waitFor(() => expect(first.result.current.isError).toBe(true));
  renderHook(() => useDailyBrief(), { wrapper: wrapper(queryClient) });
  expect(server.to('POST /ai/daily-digest')).toHaveLength(1);
  expect(server.to('POST /ai/daily-digest')[0]!.body).toEqual({ hours: 24 });
});

it('a member without an employee record has none, not an error', async () => {
  installFakeRoutes({ 'GET /hrms/employees/me': answer(404, { message: 'No employee record' }) });
  const { result } = renderHook(() => useMyEmployee(), { wrapper: wrapper(client()) });
  await waitFor(() => expect(result.current.isSuccess).toBe(true));
  expect(result.current.data).toBeNull();
});
