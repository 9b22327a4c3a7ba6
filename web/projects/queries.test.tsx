import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import { setActiveOrganisation } from '../app/auth';
import { RealtimeContext, type RealtimeValue } from '../app/realtime';
import { answer, installFakeClock, installMemoryVault, resetFakes } from '../app/testing';
import { installFakeRoutes } from '../app/testing';
import { projectKeys } from './keys';
import { useCreateTask, useCreateTaskFromMessage, useDeleteProject, useProjectTasks, useProjects, useUpdateProject } from './queries';

const client = () => new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: Infinity, staleTime: Infinity } } });

function wrapper(queryClient: QueryClient, realtime: Partial<RealtimeValue> | null = null) {
  return ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>
      <RealtimeContext.Provider value={realtime as RealtimeValue | null}>{children}</RealtimeContext.Provider>
    </QueryClientProvider>
  );
}

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

it('lists the projects of the active organisation under its key and waits without one', async () => {
  const server = installFakeRoutes({ 'GET /projects': answer(200, [{ id: 'p1', name: 'Site', members: [] }]) });
  const queryClient = client();
  const { result } = renderHook(() => useProjects(), { wrapper: wrapper(queryClient) });
  await waitFor(() => expect(result.current.data?.[0]?.name).toBe('Site'));
  expect(queryClient.getQueryData(projectKeys.list('org-1'))).toHaveLength(1);
  expect(server.to('GET /projects')[0]!.headers['x-organisation-id']).toBe('org-1');

  act(() => setActiveOrganisation(null));
  const idle = renderHook(() => useProjects(), { wrapper: wrapper(client()) });
  expect(idle.result.current.fetchStatus).toBe('idle');
});

it('joins the project room while connected and leaves it when the screen closes', async () => {
  installFakeRoutes({ 'GET /projects/p1/tasks': answer(200, []), 'GET /projects/p2/tasks': answer(200, []) });
  const calls: string[] = [];
  const realtime = { connected: true, joinRealtimeProject: (id: string) => calls.push(`join ${id}`), leaveRealtimeProject: (id: string) => calls.push(`leave ${id}`) };
  const view = renderHook(({ id }) => useProjectTasks(id), { initialProps: { id: 'p1' }, wrapper: wrapper(client(), realtime) });
  view.rerender({ id: 'p2' });
  view.unmount();
  expect(calls).toEqual(['join p1', 'leave p1', 'join p2', 'leave p2']);
  // Without a realtime provider the hook still reads.
  const bare = renderHook(() => useProjectTasks('p1'), { wrapper: wrapper(client()) });
  await waitFor(() => expect(bare.result.current.data).toEqual([]));
});

it.each([
  ['useCreateTask', () => useCreateTask(), { projectId: 'p1', title: 'T', description: 'd' }, 'POST /tasks', [projectKeys.tasks('p1')]],
  [
    'useCreateTaskFromMessage',
    () => useCreateTaskFromMessage(),
    { projectId: 'p1', messageId: 'm1', title: 'T', status: 'todo', priority: 'medium' },
    'POST /tasks/from-message',
    [projectKeys.tasks('p1'), projectKeys.activity('p1')],
  ],
  ['useUpdateProject', () => useUpdateProject(), { projectId: 'p1', body: { status: 'archived' } }, 'PATCH /projects/p1', [projectKeys.list('org-1')]],
  ['useDeleteProject', () => useDeleteProject(), 'p1', 'DELETE /projects/p1', [projectKeys.list('org-1')]],
] as const)('%s sends its call and makes its keys stale', async (_name, hook, input, route, stale) => {
  const server = installFakeRoutes({ [route]: answer(route.startsWith('DELETE') ? 204 : 201, route.startsWith('DELETE') ? undefined : { id: 't1' }) });
  const queryClient = client();
  const untouched = projectKeys.tasks('other');
  for (const key of [...stale, untouched]) queryClient.setQueryData(key, []);
  const { result } = renderHook(hook as () => { mutateAsync(input: unknown): Promise<unknown> }, { wrapper: wrapper(queryClient) });
  await act(() => result.current.mutateAsync(input));
  expect(server.to(route)).toHaveLength(1);
  if (route === 'POST /tasks') expect(server.to(route)[0]!.body).toEqual(input);
  for (const key of stale) expect(queryClient.getQueryState(key)!.isInvalidated).toBe(true);
  expect(queryClient.getQueryState(untouched)!.isInvalidated).toBe(false);
});
