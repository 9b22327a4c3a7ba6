import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider, type QueryKey } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import { setActiveOrganisation } from '../../app/auth';
import { syncKeys } from '../../app/realtime';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import { interviewKeys } from '../keys';
import {
  useApplicationScreening, useCandidates, useJobOpenings, useMakeHiringDecision, usePendingEvaluations, useRemoveCandidateResume,
  useReviewEvaluation, useRunApplicationScreening, useUpdateInterviewSession,
} from '../queries';

const newClient = () => new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: Infinity } } });
const wrapper = (client: QueryClient) => ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;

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

const pending = interviewKeys.pendingEvaluations('org-1');
const CACHED: QueryKey[] = [
  interviewKeys.jobs('org-1'), interviewKeys.candidates('org-1'), interviewKeys.candidates('org-1', 'hired'), interviewKeys.overview('org-1'),
  interviewKeys.decisions('org-1'), interviewKeys.sessions('org-1'), interviewKeys.sessions('org-1', true), interviewKeys.sessionEvaluations('s1'),
  interviewKeys.sessionEvaluations('s2'), pending, interviewKeys.screening('a1'), interviewKeys.screening('a2'), ['files', 'org-1'],
];

it.each<[string, () => { mutateAsync: (v: never) => Promise<unknown> }, unknown, string[]]>([
  ['a decision refreshes candidates of every filter, decisions and the overview', useMakeHiringDecision, { applicationId: 'a1', decision: 'hold', rationale: '' },
    ['["interview","candidates","org-1","all"]', '["interview","candidates","org-1","hired"]', '["interview","overview","org-1"]', '["interview","decisions","org-1"]']],
  ['screening refreshes that application only, the candidates and the overview', useRunApplicationScreening, { applicationId: 'a1' },
    ['["interview","candidates","org-1","all"]', '["interview","candidates","org-1","hired"]', '["interview","overview","org-1"]', '["interview","applications","a1","screening"]']],
  ['a reviewed evaluation reaches the pending list under [interview, evaluations]', useReviewEvaluation, { evaluationId: 'e1', body: {} },
    ['["interview","overview","org-1"]', '["interview","sessions","org-1","all"]', '["interview","sessions","org-1","upcoming"]', '["interview","sessions","s1","evaluations"]',
      '["interview","sessions","s2","evaluations"]', '["interview","evaluations","pending","org-1"]']],
  ['a session update refreshes every session key and the overview', useUpdateInterviewSession, { id: 's1', body: { status: 'completed' } },
    ['["interview","overview","org-1"]', '["interview","sessions","org-1","all"]', '["interview","sessions","org-1","upcoming"]', '["interview","sessions","s1","evaluations"]',
      '["interview","sessions","s2","evaluations"]']],
])('%s', async (_name, hook, vars, stale) => {
  installFakeRoutes({
    'POST /interview/applications/a1/decision': answer(200, { id: 'd1' }),
    'POST /interview/applications/a1/screen': answer(200, { status: 'ai_generated' }),
    'POST /interview/evaluations/e1/review': answer(204),
    'PATCH /interview/sessions/s1': answer(200, { id: 's1' }),
  });
  const client = newClient();
  const staleNow = seed(client, CACHED);
  const { result } = renderHook(() => hook(), { wrapper: wrapper(client) });
  await act(() => result.current.mutateAsync(vars as never));
  expect(staleNow().sort()).toEqual([...stale].sort());
});

it('a screening answered 404 is null, without an error', async () => {
  installFakeRoutes({ 'GET /interview/applications/a%2F1/screening': answer(404, { message: 'No screening' }) });
  const { result } = renderHook(() => useApplicationScreening('a/1'), { wrapper: wrapper(newClient()) });
  await waitFor(() => expect(result.current.isSuccess).toBe(true));
  expect(result.current.data).toBeNull();
});

it('a screening failing otherwise is an error', async () => {
  installFakeRoutes({ 'GET /interview/applications/a1/screening': answer(500, { message: 'down' }) });
  const { result } = renderHook(() => useApplicationScreening('a1'), { wrapper: wrapper(newClient()) });
  await waitFor(() => expect(result.current.isError).toBe(true));
});

it('without an id the screening read is off and null', () => {
  const server = installFakeRoutes({});
  const { result } = renderHook(() => useApplicationScreening(null), { wrapper: wrapper(newClient()) });
  expect(result.current.data).toBeNull();
  expect(server.sent).toHaveLength(0);
});

it('no recruitment request is sent without an active organisation', async () => {
  setActiveOrganisation(null);
  const server = installFakeRoutes({ 'GET /interview/jobs': answer(200, []), 'GET /interview/evaluations/pending': answer(200, []) });
  const { result } = renderHook(() => [useJobOpenings(), usePendingEvaluations()], { wrapper: wrapper(newClient()) });
  await Promise.resolve();
  expect(result.current.map((q) => q.fetchStatus)).toEqual(['idle', 'idle']);
  expect(server.to('GET /interview/jobs')).toHaveLength(0);
});

it('a status filter is cached apart and sent; invalidating [interview, jobs] refreshes both', async () => {
  const server = installFakeRoutes({ 'GET /interview/jobs': answer(200, []) });
  const client = newClient();
  const { result } = renderHook(() => [useJobOpenings('open'), useJobOpenings()], { wrapper: wrapper(client) });
  await waitFor(() => expect(result.current.every((q) => q.isSuccess)).toBe(true));
  expect(server.to('GET /interview/jobs').map((r) => r.path).sort()).toEqual(['/interview/jobs', '/interview/jobs?status=open']);
  await act(() => client.invalidateQueries({ queryKey: ['interview', 'jobs'] }));
  await waitFor(() => expect(server.to('GET /interview/jobs')).toHaveLength(4));
});

it('removing a résumé clears the candidate first; a failed file deletion is ignored', async () => {
  const server = installFakeRoutes({ 'PATCH /interview/candidates/c1': answer(200, { id: 'c1' }), 'DELETE /files/f1': answer(500, { message: 'down' }) });
  const { result } = renderHook(() => useRemoveCandidateResume(), { wrapper: wrapper(newClient()) });
  await act(() => result.current.mutateAsync({ candidateId: 'c1', fileId: 'f1' }));
  expect(server.to('PATCH /interview/candidates/c1')[0]!.body).toEqual({ resumeFileId: null, resumeFileName: null });
});

it.each([
  ['interview.candidates', true],
  ['interview.sessions', true],
  ['hrms.leave', false],
])('a sync tagged %s refreshes every recruitment key: %s', (tag, refreshes) => {
  const client = newClient();
  const keys = [interviewKeys.jobs('org-1'), pending, interviewKeys.screening('a1')];
  const staleNow = seed(client, keys);
  for (const queryKey of syncKeys(tag, null, 'org-1')) void client.invalidateQueries({ queryKey });
  expect(staleNow()).toHaveLength(refreshes ? keys.length : 0);
});

it('candidates with a status put it into the key', () => {
  installFakeRoutes({ 'GET /interview/candidates': answer(200, []) });
  const client = newClient();
  renderHook(() => useCandidates('hired'), { wrapper: wrapper(client) });
  expect(client.getQueryCache().find({ queryKey: ['interview', 'candidates', 'org-1', 'hired'], exact: true })).toBeDefined();
});
