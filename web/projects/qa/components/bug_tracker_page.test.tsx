import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { setActiveOrganisation } from '../../../app/auth';
import { setActiveView } from '../../../app/navigation';
import { answer, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../../app/testing';
import type { QaBug } from '../types';
import { BugTracker } from './bug_tracker_page';

vi.mock('./bug_detail_view', () => ({ BugDetailView: (p: { projectId: string; bugId: string }) => <div role="dialog" aria-label="detail">{`${p.projectId}/${p.bugId}`}</div> }));

const row = (id: string, projectId: string, over: Partial<QaBug> = {}) =>
  ({ id, bugKey: id.toUpperCase(), projectId, projectName: projectId === 'p1' ? 'Website' : 'Portal', title: `Bug ${id}`, status: 'new', priority: 'medium', severity: 'major',
    assigneeId: null, reporterId: null, createdAt: '2026-12-01T00:00:00Z', updatedAt: '2026-12-01T00:00:00Z', resolvedAt: null, closedAt: null, slaResolutionBreached: false, ...over }) as QaBug;
const ROWS = [row('a1', 'p1'), row('b1', 'p2', { status: 'blocked' }), row('a2', 'p1', { status: 'blocked' })];

function show(projects: unknown[] = [{ id: 'p1', name: 'Website', members: [] }]) {
  const server = installFakeRoutes({
    'GET /qa/my-bugs': answer(200, { items: ROWS }),
    'GET /projects': answer(200, projects),
    'GET /auth/me': answer(200, { id: 'me', email: 'me@x.test' }),
    'POST /projects/p1/qa/bulk': answer(200, { results: [{ ok: true }, { ok: false }] }),
    'POST /projects/p2/qa/bulk': answer(200, { results: [{ ok: false }] }),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  render(<QueryClientProvider client={client}><BugTracker /></QueryClientProvider>);
  return server;
}

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

const openTable = () => screen.getByRole('region', { name: 'Open' });

it('clicking "Blocked" twice returns to the unfiltered list', async () => {
  show();
  await screen.findByText('Bug a1');
  const blocked = screen.getByRole('button', { name: /Blocked/ });
  fireEvent.click(blocked);
  expect(within(openTable()).queryByText('Bug a1')).toBeNull();
  expect(blocked.getAttribute('aria-pressed')).toBe('true');
  fireEvent.click(blocked);
  expect(within(openTable()).getByText('Bug a1')).toBeTruthy();
});

it('applies a bulk change per project, one after the other, hidden selections included, and reports only the failures', async () => {
  const server = show();
  const toasts = recordToasts();
  await screen.findByText('Bug a1');
  for (const key of ['A1', 'B1', 'A2']) fireEvent.click(screen.getByRole('checkbox', { name: key }));
  // Hidden by the search, still changed.
  fireEvent.change(screen.getByLabelText('Search bugs…'), { target: { value: 'b1' } });
  fireEvent.click(screen.getByRole('button', { name: 'Apply' }));
  await waitFor(() => expect(toasts.of('error')).toEqual(['Could not apply to 2 bug(s).']));
  expect(server.sent.filter((r) => r.path.endsWith('/bulk')).map((r) => [r.path, r.body])).toEqual([
    ['/projects/p1/qa/bulk', { bugIds: ['a1', 'a2'], action: 'priority', value: 'high' }],
    ['/projects/p2/qa/bulk', { bugIds: ['b1'], action: 'priority', value: 'high' }],
  ]);
  await waitFor(() => expect(screen.queryByText('3 selected')).toBeNull());
  toasts.stop();
});

it('shows no "Report Bug" to a member without projects', async () => {
  show([]);
  await screen.findByText('Bug a1');
  expect(screen.queryByRole('button', { name: 'Report Bug' })).toBeNull();
});

it('opens the bug a link names, once', async () => {
  show();
  await screen.findByText('Bug a1');
  setActiveView('qa', { projectId: 'p2', qaBugId: 'PP-7' });
  expect((await screen.findByRole('dialog', { name: 'detail' })).textContent).toBe('p2/PP-7');
});
