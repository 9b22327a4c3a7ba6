import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../auth';
import { initialAppState, useAppStore } from '../../navigation';
import { PermissionProvider } from '../../permissions';
import { answer, installFakeClock, installMemoryVault, resetFakes, installFakeRoutes } from '../../testing';
import { FEATURES } from '../../features';
import { registerSidebarSections, registerWorkspacesHook } from '../runtime_registry';
import { PRESENCE_TICK_MS } from '../../sidebar';
import { WorkspaceSidebar } from './workspace_sidebar';

const ORG = { id: 'o1', name: 'Acme Org', slug: 'acme' } as never;
const NOW = Date.parse('2030-01-01T09:00:00Z');
const member = (permissions: string[], dataScopes: PermissionUser['dataScopes'] = []): PermissionUser => ({
  id: 'me', organisationId: 'o1', permissions, dataScopes, isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});
const EVERYTHING = ['collaboration.access', 'collaboration.project.view', 'collaboration.meeting.view', 'collaboration.meeting.create', 'collaboration.meeting.delete'];

const direct = (n: number) => ({
  id: `d${n}`, name: '', type: 'direct', workspaceId: null, createdBy: 'me', createdAt: '2029-01-01T00:00:00Z',
  updatedAt: new Date(Date.UTC(2029, 0, 1 + n)).toISOString(), members: [{ userId: 'me' }, { userId: `u${n}` }],
});
const project = (id: string, workspaceId: string | null, clientId: string | null = null) => ({
  id, name: `Project ${id}`, status: 'on_hold', isTemplate: false, clientId, workspaceId, members: [],
});
const meeting = (id: string, patch: Record<string, unknown>) => ({ id, title: `Meeting ${id}`, type: 'meeting', status: 'scheduled', workspaceId: null, ...patch });

function mount(user: PermissionUser, routes: Record<string, ReturnType<typeof answer>> = {}) {
  const server = installFakeRoutes({
    'GET /channels': answer(200, Array.from({ length: 14 }, (_, i) => direct(i + 1))),
    'GET /auth/users': answer(200, Array.from({ length: 14 }, (_, i) => ({ id: `u${i + 1}`, email: `u${i + 1}@acme.test`, firstName: `User${i + 1}` }))),
    'GET /projects': answer(200, [project('p1', 'ws-1', 'client-1'), project('p2', 'ws-2'), project('p3', null)]),
    'GET /meetings': answer(200, [
      meeting('m1', { type: 'voice_room', status: 'started', participants: [{ userId: 'a' }, { userId: 'b', leftAt: '2030-01-01T08:00:00Z' }, { userId: 'c' }] }),
      meeting('m2', { status: 'ended', workspaceId: 'ws-1' }),
      meeting('m3', { status: 'ended', workspaceId: 'ws-2' }),
    ]),
    'GET /organisations/o1/workspaces': answer(200, [{ id: 'ws-0', name: 'First' }, { id: 'ws-1', name: 'Design Studio' }]),
    'DELETE /meetings/ended': answer(204),
    ...routes,
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <PermissionProvider user={user}>{children}</PermissionProvider>
    </QueryClientProvider>
  );
  const onNavigate = vi.fn();
  render(<WorkspaceSidebar identity={{ me: undefined, organisation: ORG, organisations: [ORG] }} unread={2} onNavigate={onNavigate} />, { wrapper });
  return { server, onNavigate };
}

// The features' sections of the sidebar and the workspaces, as start-up hands them over.
let unregister = () => {};
beforeAll(async () => {
  const runtimes = await Promise.all(FEATURES.map((feature) => feature.runtime?.()));
  const offSections = registerSidebarSections(runtimes.flatMap((runtime) => runtime?.sidebarSections ?? []));
  const offWorkspaces = registerWorkspacesHook(runtimes.find((runtime) => runtime?.useWorkspaces)?.useWorkspaces);
  unregister = () => {
    offSections();
    offWorkspaces();
  };
});
afterAll(() => unregister());

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('o1');
  vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'], now: NOW });
  useAppStore.setState({ ...initialAppState(), activeWorkspaceId: 'ws-1' });
});
afterEach(() => {
  vi.useRealTimers();
  setActiveOrganisation(null);
});

describe('the workspace sidebar', () => {
  it('names the active workspace, not the organisation', async () => {
    mount(member(EVERYTHING));
    expect(await screen.findByText('Design Studio')).toBeTruthy();
    expect(screen.queryByText('Acme Org')).toBeNull();
  });

  it('lists the 10 direct messages updated last, newest first, each with a presence dot that goes stale', async () => {
    mount(member(EVERYTHING));
    act(() => useAppStore.getState().setUserPresence('u14', 'busy', 'o1', NOW));
    await screen.findByTestId('sidebar-dm-d14');
    const rows = screen.getAllByTestId(/^sidebar-dm-/).map((row) => row.dataset.testid);
    expect(rows).toEqual(Array.from({ length: 10 }, (_, i) => `sidebar-dm-d${14 - i}`));
    const dot = () => within(screen.getByTestId('sidebar-dm-d14')).getByTestId('presence-dot').dataset.presence;
    expect(dot()).toBe('busy');
    act(() => void vi.advanceTimersByTime(3 * PRESENCE_TICK_MS));
    expect(dot()).toBe('offline');
  });

  it('lists the projects of the active workspace with status and a "Client" badge, and the own project links', async () => {
    mount(member(EVERYTHING));
    const p1 = await screen.findByTestId('sidebar-project-p1');
    expect(p1.textContent).toContain('on hold');
    expect(p1.textContent).toContain('Client');
    expect(screen.getByTestId('sidebar-project-p3').textContent).not.toContain('Client');
    expect(screen.queryByTestId('sidebar-project-p2')).toBeNull();
    for (const label of ['My Projects', 'My Tasks', 'Timeline', 'Sprints', 'QA']) screen.getByRole('button', { name: label });
    fireEvent.click(p1);
    expect(useAppStore.getState()).toMatchObject({ activeView: 'project', activeProjectId: 'p1' });
  });

  it('leaves out the own project links for organisation-wide collaboration scope', async () => {
    mount(member(EVERYTHING, [{ module: 'collaboration', scope: 'organisation' } as never]));
    await screen.findByTestId('sidebar-project-p1');
    expect(screen.queryByRole('button', { name: 'My Projects' })).toBeNull();
    screen.getByRole('button', { name: 'QA' });
  });

  it('shows who is in a voice room, opens it in the voice view, and deletes the ended meetings of the workspace after asking', async () => {
    const { server } = mount(member(EVERYTHING));
    const room = await screen.findByTestId('sidebar-meeting-m1');
    expect(room.textContent).toContain('2 in room');
    expect(screen.queryByTestId('sidebar-meeting-m3')).toBeNull();
    fireEvent.click(room);
    expect(useAppStore.getState()).toMatchObject({ activeView: 'voice', activeMeetingId: 'm1' });

    fireEvent.click(screen.getByRole('button', { name: 'Delete ended meetings' }));
    const dialog = await screen.findByTestId('confirm-dialog');
    expect(dialog.textContent).toContain('Delete 1 ended meeting? This cannot be undone.');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Delete ended meetings' }));
    await vi.waitFor(() => expect(server.to('DELETE /meetings/ended').map((r) => r.path)).toEqual(['/meetings/ended?workspaceId=ws-1']));
  });

  it('shows no projects or meetings without their permissions', async () => {
    mount(member(['collaboration.access']));
    await screen.findByText('Channels');
    expect(screen.queryByText('Projects')).toBeNull();
    expect(screen.queryByText('Meetings')).toBeNull();
  });

  it('a drag on the resize handle sets the width from the sidebar\'s left edge; a click collapses it', async () => {
    const { onNavigate } = mount(member(EVERYTHING));
    const handle = screen.getByRole('separator', { name: 'Resize sidebar' });
    const setWidth = vi.spyOn(useAppStore.getState(), 'setSidebarWidth');
    fireEvent.pointerDown(handle, { clientX: 300 });
    fireEvent.pointerMove(handle, { clientX: 340 });
    fireEvent.pointerUp(handle, { clientX: 340 });
    expect(setWidth).toHaveBeenLastCalledWith(340);
    expect(useAppStore.getState().sidebarCollapsed).toBe(false);
    fireEvent.pointerDown(handle, { clientX: 300 });
    fireEvent.pointerUp(handle, { clientX: 300 });
    expect([useAppStore.getState().sidebarCollapsed, onNavigate.mock.calls.length]).toEqual([true, 1]);
  });
});
