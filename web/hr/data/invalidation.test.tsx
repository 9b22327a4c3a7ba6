import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider, type QueryKey } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import { setActiveOrganisation } from '../../app/auth';
import { syncKeys } from '../../app/realtime';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import { hrmsKeys } from '../keys';
import { useApplyLeave, useCreateEmployeeAddress, useCreateLocation, useEmployees, useMyEmployee, useUpdateMyEmployee } from '../queries';

const newClient = () => new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: Infinity } } });
const wrapper = (client: QueryClient) => ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;

/** Seeds the cache with fresh entries and answers which of them a step made stale. */
function seed(client: QueryClient, keys: QueryKey[]) {
  for (const key of keys) client.setQueryData(key, []);
  return () => keys.filter((key) => client.getQueryState(key)?.isInvalidated).map((key) => JSON.stringify(key));
}

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

it.each<[string, () => { mutateAsync: (v: never) => Promise<unknown> }, unknown, QueryKey[], string[]]>([
  [
    'applying for leave reaches every organisation and filter of its entities',
    useApplyLeave,
    { leaveTypeId: 't', startDate: '2026-12-20', endDate: '2026-12-21', days: 2 },
    [['hrms', 'leave-balances', 'org-1', 'me'], ['hrms', 'leave-balances', 'org-2', 'e1'], ['hrms', 'leave-requests', 'org-2', {}], ['hrms', 'overview', 'org-1'], ['hrms', 'holidays', 'org-1']],
    ['["hrms","leave-balances","org-1","me"]', '["hrms","leave-balances","org-2","e1"]', '["hrms","leave-requests","org-2",{}]', '["hrms","overview","org-1"]'],
  ],
  [
    'creating a location leaves the other masters cached',
    useCreateLocation,
    { name: 'Pune' },
    [['hrms', 'locations', 'org-1'], ['hrms', 'job-grades', 'org-1'], ['hrms', 'skills', 'org-1']],
    ['["hrms","locations","org-1"]'],
  ],
  [
    "a sub-record of employee A refreshes A's profile and history, not B's",
    useCreateEmployeeAddress,
    { employeeId: 'A', body: { line1: 'x' } },
    [['hrms', 'employee-profile', 'org-1', 'A'], ['hrms', 'employee-history', 'org-1', 'A'], ['hrms', 'employee-profile', 'org-1', 'B'], ['hrms', 'employee-history', 'org-1', 'B']],
    ['["hrms","employee-profile","org-1","A"]', '["hrms","employee-history","org-1","A"]'],
  ],
])('%s', async (_name, hook, vars, keys, stale) => {
  installFakeRoutes({
    'POST /hrms/leave/requests': answer(200, { id: 'l1' }),
    'POST /hrms/locations': answer(200, { id: 'loc1' }),
    'POST /hrms/employees/A/addresses': answer(200, { id: 'a1' }),
  });
  const client = newClient();
  const staleNow = seed(client, keys);
  const { result } = renderHook(() => hook(), { wrapper: wrapper(client) });
  await act(() => result.current.mutateAsync(vars as never));
  expect(staleNow()).toEqual(stale);
});

it("the own record's update refreshes the answered employee's keys", async () => {
  installFakeRoutes({ 'PATCH /hrms/employees/me': answer(200, { id: 'E7', firstName: 'Mike' }) });
  const client = newClient();
  const staleNow = seed(client, [hrmsKeys.myEmployee('org-1'), hrmsKeys.employee('org-1', 'E7'), hrmsKeys.employeeProfile('org-1', 'E7'), hrmsKeys.employeeProfile('org-1', 'E8')]);
  const { result } = renderHook(() => useUpdateMyEmployee(), { wrapper: wrapper(client) });
  await act(() => result.current.mutateAsync({ phone: '1' }));
  expect(staleNow()).toEqual(['["hrms","employees","me","org-1"]', '["hrms","employees","org-1","E7"]', '["hrms","employee-profile","org-1","E7"]']);
});

it('an empty search stays in the key but not in the request, so clearing a search refetches', async () => {
  const server = installFakeRoutes({ 'GET /hrms/employees': answer(200, []) });
  const client = newClient();
  const { result } = renderHook(() => useEmployees({ search: '' }), { wrapper: wrapper(client) });
  await waitFor(() => expect(result.current.isSuccess).toBe(true));
  expect(server.to('GET /hrms/employees')[0]!.path).toBe('/hrms/employees');
  expect(client.getQueryCache().find({ queryKey: ['hrms', 'employees', 'org-1', { search: '' }], exact: true })).toBeDefined();
});

it('a member without an employee record has null, once, with no retry', async () => {
  const server = installFakeRoutes({ 'GET /hrms/employees/me': answer(404, { message: 'No employee record' }) });
  const { result } = renderHook(() => useMyEmployee(), { wrapper: wrapper(newClient()) });
  await waitFor(() => expect(result.current.isSuccess).toBe(true));
  expect(result.current.data).toBeNull();
  expect(server.to('GET /hrms/employees/me')).toHaveLength(1);
});

it('no HR read runs without an active organisation', async () => {
  setActiveOrganisation(null);
  const server = installFakeRoutes({ 'GET /hrms/employees': answer(200, []) });
  const { result } = renderHook(() => useEmployees(), { wrapper: wrapper(newClient()) });
  await Promise.resolve();
  expect(result.current.fetchStatus).toBe('idle');
  expect(server.to('GET /hrms/employees')).toHaveLength(0);
});

it.each([
  ['hrms.leave.updated', true],
  ['hrms.payroll', true],
  ['hrms.anything.at.all', true],
  ['hrmsx.leave', false],
  ['interview.session', false],
])('a sync tagged %s refreshes every HR key: %s', (tag, refreshes) => {
  const client = newClient();
  const keys: QueryKey[] = [['hrms', 'leave-requests', 'org-1', {}], ['hrms', 'attendance', 'all', 'org-2', {}], ['hrms', 'payroll-periods', 'org-1'], ['hrms-integrations', 'list', 'org-1']];
  const staleNow = seed(client, keys);
  for (const queryKey of syncKeys(tag, null, 'org-1')) void client.invalidateQueries({ queryKey });
  expect(staleNow()).toHaveLength(refreshes ? keys.length : 0);
});
