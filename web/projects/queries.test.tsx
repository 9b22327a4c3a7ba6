import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import { setActiveOrganisation } from '../app/auth';
import { RealtimeContext, type RealtimeValue } from '../app/realtime';
import { answer, installFakeClock, installMemoryVault, resetFakes } from '../app/testing';
import { installFakeRoutes } from '../app/testing';
import { projectKeys } from './keys';
import { flattenCursorPages } from '../app/query';
import {
  useAddTaskAttachment,
  useCreateTask,
  useCreateTaskFromMessage,
  useDeleteProject,
  useDeleteTask,
  useProjectComments,
  useProjectTasks,
  useProjects,
  useResolveApproval,
  useUpdateProject,
  useUpdateTask,
} from './queries';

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
  ['useUpdateTask', () => useUpdateTask(), { taskId: 't1', projectId: 'p1', body: { assigneeId: null, sprintId: null, dueDate: null } }, 'PATCH /tasks/t1', [projectKeys.tasks('p1')]],
  ['useDeleteTask', () => useDeleteTask(), { taskId: 't1', projectId: 'p1' }, 'DELETE /tasks/t1', [projectKeys.tasks('p1')]],
  ['useAddTaskAttachment', () => useAddTaskAttachment(), { taskId: 't1', projectId: 'p1', fileId: 'f1' }, 'POST /tasks/t1/attachments', [projectKeys.taskAttachments('t1'), projectKeys.activity('p1')]],
  ['useResolveApproval', () => useResolveApproval(), { projectId: 'p1', approvalId: 'a1', status: 'approved', message: '' }, 'PATCH /approvals/a1', [projectKeys.approvals('p1')]],
] as const)('%s sends its call and makes its keys stale', async (_name, hook, input, route, stale) => {
  const server = installFakeRoutes({ [route]: answer(route.startsWith('DELETE') ? 204 : 201, route.startsWith('DELETE') ? undefined : { id: 't1' }) });
  const queryClient = client();
  const untouched = projectKeys.tasks('other');
  for (const key of [...stale, untouched]) queryClient.setQueryData(key, []);
  const { result } = renderHook(hook as () => { mutateAsync(input: unknown): Promise<unknown> }, { wrapper: wrapper(queryClient) });
  await act(() => result.current.mutateAsync(input));
  expect(server.to(route)).toHaveLength(1);
  if (route === 'POST /tasks') expect(server.to(route)[0]!.body).toEqual(input);
  // Clearing a field sends null for it.
  if (route === 'PATCH /tasks/t1') expect(server.to(route)[0]!.body).toEqual({ assigneeId: null, sprintId: null, dueDate: null });
  for (const key of stale) expect(queryClient.getQueryState(key)!.isInvalidated).toBe(true);
  expect(queryClient.getQueryState(untouched)!.isInvalidated).toBe(false);
});

it('reads three comment pages with the cursor and shows the third (oldest) page first', async () => {
  const server = installFakeRoutes({
    'GET /projects/p1/comments': (request) => {
      const cursor = new URL(request.path, 'http://x').searchParams.get('cursor');
      if (!cursor) return answer(200, { items: [{ id: 'c5' }, { id: 'c6' }], nextCursor: 'k2' });
      if (cursor === 'k2') return answer(200, { items: [{ id: 'c3' }, { id: 'c4' }], nextCursor: 'k3' });
      return answer(200, { items: [{ id: 'c1' }, { id: 'c2' }] });
    },
  });
  const { result } = renderHook(() => useProjectComments('p1'), { wrapper: wrapper(client()) });
  await waitFor(() => expect(result.current.data?.pages).toHaveLength(1));
  // Each page waits for the one before it: the next cursor is read from the page last shown.
  await act(() => result.current.fetchNextPage());
  await waitFor(() => expect(result.current.data?.pages).toHaveLength(2));
  await act(() => result.current.fetchNextPage());
  await waitFor(() => expect(result.current.data?.pages).toHaveLength(3));
  expect(result.current.hasNextPage).toBe(false);
  expect(flattenCursorPages(result.current.data).map((c) => c.id)).toEqual(['c1', 'c2', 'c3', 'c4', 'c5', 'c6']);
  expect(server.to('GET /projects/p1/comments').map((r) => r.path.split('?')[1] ?? '')).toEqual(['', 'cursor=k2', 'cursor=k3']);
});
