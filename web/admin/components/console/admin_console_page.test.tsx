import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { initialAppState, useAppStore } from '../../../app/navigation';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../../../app/testing';
import { AdminConsolePage } from './admin_console_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const user = (permissions: string[]): PermissionUser => ({
  id: 'me', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'r', roleCategory: 'administrative',
});

const minutesAgo = (n: number) => new Date(Date.now() - n * 60_000).toISOString();
const EVENTS = [
  { id: 'e1', eventType: 'zentrova-one.workspace.created', subject: 'Design', actorId: 'u-ada', resourceType: 'workspace', resourceId: 'w', timestamp: minutesAgo(1.5), storedAt: minutesAgo(1.5) },
  { id: 'e2', eventType: 'zentrova-one.task.completed', subject: 'x', actorId: null, resourceType: 'task', resourceId: 't', timestamp: minutesAgo(180), storedAt: minutesAgo(180) },
];

let requests: ReturnType<typeof installFakeTransport>;
const paths = () => requests.map((r) => `${r.method} ${r.url.replace(/^https?:\/\/[^/]+/, '')}`);

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation(ORG);
  useAppStore.setState(initialAppState());
  requests = installFakeTransport((r) => {
    const url = r.url;
    if (r.method === 'POST' && url.endsWith('/workspaces')) return answer(201, { id: 'w-new', name: 'Engineering', createdAt: minutesAgo(0) });
    if (url.includes('/hrms/overview')) return answer(200, { totalEmployees: 12, presentToday: 9, pendingLeaveRequests: 3, pendingCorrections: 1 });
    if (url.includes('/audit/events')) return answer(200, EVENTS);
    if (url.includes('/users')) return answer(200, [{ id: 'u-ada', firstName: 'Ada', lastName: 'Lovelace', email: 'ada@example.test' }]);
    if (url.includes('/tickets')) return answer(200, [{ id: 't1', status: 'open' }, { id: 't2', status: 'solved' }]);
    return answer(200, []);
  });
});
afterEach(() => setActiveOrganisation(null));

function renderPage(who: PermissionUser | null) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrap = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <PermissionProvider user={who}>{children}</PermissionProvider>
    </QueryClientProvider>
  );
  return render(<AdminConsolePage />, { wrapper: wrap });
}

describe('the admin console', () => {
  it('falls back from a stored section the member may not see, stores the fallback, and shows the HR figures it may read', async () => {
    useAppStore.setState({ adminSection: 'audit' });
    renderPage(user(['hrms.leave.view']));
    await waitFor(() => expect(useAppStore.getState().adminSection).toBe('overview'));
    const [nav] = screen.getAllByRole('navigation', { name: 'Sections' });
    expect(within(nav!).getAllByRole('button').map((b) => b.textContent)).toEqual(['Overview', 'HRMS']);
    expect(await screen.findByText('3 leave requests awaiting approval')).toBeTruthy();
    expect(screen.getByText('1 attendance correction to review')).toBeTruthy();
    expect(screen.getByText('1 support ticket open')).toBeTruthy();
    expect(screen.getByText('9 present today')).toBeTruthy();
    expect(screen.getByText('admin.audit.view')).toBeTruthy();
    expect(paths().some((p) => p.includes('/audit/events') || p.includes('/interview'))).toBe(false);
  });

  it('shows the newest workspace events and opens the audit section', async () => {
    renderPage(user(['admin.audit.view']));
    expect(await screen.findByText('Ada Lovelace · workspace created')).toBeTruthy();
    expect(screen.getByText('1m ago')).toBeTruthy();
    expect(screen.getByText('System · task completed')).toBeTruthy();
    expect(screen.getByText('Limited administrative data')).toBeTruthy();
    expect(paths().filter((p) => p.includes('/audit/events'))).toEqual(['GET /audit/events?take=10']);
    fireEvent.click(screen.getByRole('button', { name: 'Open audit log' }));
    expect(useAppStore.getState().adminSection).toBe('audit');
    expect(await screen.findByRole('heading', { name: 'Audit Logs' })).toBeTruthy();
  });

  it('says so when there is no member context', () => {
    renderPage(null);
    expect(screen.getByText('No administrative access')).toBeTruthy();
    expect(screen.getByText('Manage this workspace.')).toBeTruthy();
  });

  it('creates a workspace with the trimmed name, not with a blank one', async () => {
    useAppStore.setState({ adminSection: 'organisation' });
    renderPage(user(['admin.organization.settings']));
    fireEvent.click(await screen.findByRole('button', { name: 'New workspace' }));
    const dialog = await screen.findByRole('dialog');
    const field = within(dialog).getByPlaceholderText('e.g. Engineering');
    const create = within(dialog).getByRole('button', { name: 'Create' }) as HTMLButtonElement;
    fireEvent.change(field, { target: { value: '   ' } });
    expect(create.disabled).toBe(true);
    fireEvent.change(field, { target: { value: '  Engineering ' } });
    fireEvent.click(create);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    const post = requests.find((r) => r.method === 'POST');
    expect(post && JSON.parse(String(post.body))).toEqual({ name: 'Engineering' });
  });

  it('offers no "New workspace" to a member without the right', async () => {
    useAppStore.setState({ adminSection: 'organisation' });
    renderPage(user(['admin.user.manage']));
    expect(await screen.findByText('No workspaces')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'New workspace' })).toBeNull();
  });
});

describe('the invitations card', () => {
  it('lists invitations with role names, and resends or revokes only pending ones', async () => {
    const future = new Date(Date.now() + 86400_000).toISOString();
    requests = installFakeTransport((r) => {
      if (r.method !== 'GET') return answer(r.method === 'DELETE' ? 204 : 200, r.method === 'DELETE' ? undefined : {});
      if (r.url.endsWith('/invitations')) {
        return answer(200, [
          { id: 'i1', email: 'new@example.test', roleId: 'role-hr', status: 'pending', acceptUrl: null, expiresAt: future, createdAt: future },
          { id: 'i2', email: 'old@example.test', roleId: 'role-gone', status: 'accepted', acceptUrl: null, expiresAt: future, createdAt: future },
        ]);
      }
      if (r.url.endsWith('/roles')) return answer(200, [{ id: 'role-hr', name: 'hr_manager', roleCategory: 'managerial', rolePermissions: [], roleScopes: [] }]);
      return answer(200, []);
    });
    useAppStore.setState({ adminSection: 'organisation' });
    renderPage(user(['admin.user.manage']));
    const card = await screen.findByRole('region', { name: 'Invitations' });
    const pending = (await within(card).findByText('new@example.test')).closest('tr')!;
    await within(pending).findByText('hr manager');
    const accepted = within(card).getByText('old@example.test').closest('tr')!;
    expect(within(accepted).getByText('—')).toBeTruthy();
    expect(within(accepted).queryByRole('button', { name: 'Revoke invitation' })).toBeNull();
    fireEvent.click(within(pending).getByRole('button', { name: 'Resend invitation' }));
    fireEvent.click(within(pending).getByRole('button', { name: 'Revoke invitation' }));
    await waitFor(() => expect(paths().filter((p) => !p.startsWith('GET'))).toEqual([
      `POST /organisations/${ORG}/invitations/i1/resend`,
      `DELETE /organisations/${ORG}/invitations/i1`,
    ]));
  });
});
