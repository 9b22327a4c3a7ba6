// The views, their access and the notification routes, registered as at start-up.
import '../../features';
import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { setActiveOrganisation } from '../../auth';
import { initialAppState, useAppStore } from '../../navigation';
import { answer, installFakeClock, installMemoryVault, resetFakes, installFakeRoutes } from '../../testing';
import { InboxView } from './inbox_view';

const NOW = Date.parse('2030-01-01T12:00:00Z');
const notifications = [
  { id: 'n1', title: 'New message', body: 'Lunch?', resourceType: 'message', link: '/channels/c1', actorId: 'u-ann', readAt: null, createdAt: '2030-01-01T11:58:00Z' },
  { id: 'n2', title: 'Meeting starting', resourceType: 'meeting', link: '/meetings/m1', readAt: '2030-01-01T10:00:00Z', createdAt: '2030-01-01T09:00:00Z' },
  { id: 'n3', title: 'Task assigned', resourceType: 'task', link: null, readAt: null, createdAt: '2030-01-01T08:00:00Z' },
];

function mount() {
  const server = installFakeRoutes({
    'GET /notifications': (request) => answer(200, request.path.includes('unread=true') ? notifications.filter((n) => !n.readAt) : notifications),
    'GET /auth/users': answer(200, [{ id: 'u-ann', email: 'ann@acme.test', firstName: 'Ann', lastName: 'Lee' }]),
    'PATCH /notifications/n1/read': answer(204),
    'PATCH /notifications/read-all': answer(204),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  render(<InboxView />, { wrapper });
  return server;
}

beforeEach(() => {
  resetFakes();
  installFakeClock(NOW);
  installMemoryVault();
  setActiveOrganisation('o1');
  useAppStore.setState(initialAppState());
});
afterEach(() => setActiveOrganisation(null));

describe('the inbox', () => {
  it('shows the unread total, the newest notifications with their actor, and filters by kind', async () => {
    mount();
    expect(await screen.findByText('Lunch?')).toBeTruthy();
    await waitFor(() => expect(screen.getByTestId('inbox-total').textContent).toBe('2'));
    screen.getByText('A');
    fireEvent.click(screen.getByRole('button', { name: /^Meetings/ }));
    expect(screen.queryByText('Lunch?')).toBeNull();
    screen.getByText('Meeting starting');
    fireEvent.click(screen.getByRole('button', { name: /^Approvals/ }));
    screen.getByText('No notifications');
  });

  it('a click on an unread notification marks it read and opens where it points', async () => {
    const server = mount();
    fireEvent.click(await screen.findByText('Lunch?'));
    await waitFor(() => expect(server.to('PATCH /notifications/n1/read')).toHaveLength(1));
    expect(useAppStore.getState()).toMatchObject({ activeView: 'channel', activeChannelId: 'c1' });
    fireEvent.click(screen.getByText('Meeting starting'));
    expect(server.sent.filter((r) => r.method === 'PATCH')).toHaveLength(1);
    expect(useAppStore.getState()).toMatchObject({ activeView: 'meeting', activeMeetingId: 'm1' });
  });

  it('"Unread" lists only unread notifications and "Mark all read" marks them all', async () => {
    const server = mount();
    await screen.findByText('Meeting starting');
    fireEvent.click(screen.getByRole('button', { name: 'All states' }));
    await screen.findByRole('button', { name: 'Unread' });
    await waitFor(() => expect(server.sent.some((r) => r.path.includes('unread=true'))).toBe(true));
    await screen.findByText('Task assigned');
    expect(screen.queryByText('Meeting starting')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Mark all read' }));
    await waitFor(() => expect(server.to('PATCH /notifications/read-all')).toHaveLength(1));
  });
});
