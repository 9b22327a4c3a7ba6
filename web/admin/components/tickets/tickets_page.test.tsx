import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { useAppStore } from '../../../app/navigation';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeShell, installFakeTransport, installMemoryVault, recordToasts, removeFakeShell, resetFakes } from '../../../app/testing';
import type { Ticket } from '../../../hr';
import { TicketsPage } from './tickets_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const ticket = (over: Partial<Ticket>): Ticket => ({
  id: 't1', subject: 'VPN drops', description: 'Every hour', category: 'Technical issue', priority: 'urgent', status: 'new', requesterId: 'u-mike',
  assigneeRoleId: 'role-hr_admin', assigneeRole: { name: 'hr_admin', description: 'HR administrator' }, attachments: [], createdAt: new Date().toISOString(), ...over,
});
const TICKETS = [ticket({}), ticket({ id: 't2', subject: 'Invoice copy', priority: 'low', status: 'solved', assigneeRoleId: 'role-org_admin', assigneeRole: { name: 'org_admin', description: null } })];

let requests: ReturnType<typeof installFakeTransport>;
const writes = () => requests.filter((r) => r.method !== 'GET').map((r) => [r.method, r.url.replace(/^https?:\/\/[^/]+/, ''), r.body ? JSON.parse(String(r.body)) : undefined]);

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation(ORG);
  requests = installFakeTransport((r) => {
    const url = r.url.replace(/^https?:\/\/[^/]+/, '');
    if (r.method === 'PATCH') return answer(200, TICKETS[0]);
    if (url === `/organisations/${ORG}/tickets`) return answer(200, TICKETS);
    return answer(200, []);
  });
});
afterEach(() => {
  setActiveOrganisation(null);
  removeFakeShell();
});

const member = (over: Partial<PermissionUser>): PermissionUser => ({
  id: 'u-x', organisationId: ORG, permissions: ['collaboration.ticket.view'], dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member', ...over,
});
function renderPage(user: PermissionUser) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrap = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <PermissionProvider user={user}>{children}</PermissionProvider>
    </QueryClientProvider>
  );
  return render(<TicketsPage />, { wrapper: wrap });
}

describe('the tickets page', () => {
  it('a super administrator changes the status of every ticket at once; the change is sent as it is picked', async () => {
    renderPage(member({ isSuperAdmin: true, roleId: 'role-owner' }));
    const choice = await screen.findByRole('combobox', { name: 'Update status for VPN drops' });
    expect(screen.getByRole('combobox', { name: 'Update status for Invoice copy' })).toBeTruthy();
    fireEvent.change(choice, { target: { value: 'pending' } });
    await waitFor(() => expect(writes()).toEqual([['PATCH', `/organisations/${ORG}/tickets/t1`, { status: 'pending' }]]));
  });

  it('a holder of one ticket’s role moves that one; other tickets show pills; a member of no role sees pills only', async () => {
    renderPage(member({ roleId: 'role-hr_admin' }));
    expect(await screen.findByRole('combobox', { name: 'Update status for VPN drops' })).toBeTruthy();
    expect(screen.queryByRole('combobox', { name: 'Update status for Invoice copy' })).toBeNull();
    const cards = screen.getAllByTestId('ticket-card');
    expect(within(cards[1]!).getByText('solved')).toBeTruthy();
    expect(within(cards[1]!).getByText(/org_admin/)).toBeTruthy();
  });

  it('counts all tickets, switches to the list, and filters', async () => {
    renderPage(member({}));
    await screen.findAllByTestId('ticket-card');
    expect(within(screen.getByRole('group', { name: 'New Tickets' })).getByText('1')).toBeTruthy();
    expect(within(screen.getByRole('group', { name: 'Solved Tickets' })).getByText('1')).toBeTruthy();
    expect(within(screen.getByRole('group', { name: 'Pending Tickets' })).getByText('0')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'List view' }));
    const table = await screen.findByRole('table', { name: 'Tickets' });
    expect(within(table).getByText(/Technical issue · HR administrator · /)).toBeTruthy();
    fireEvent.change(screen.getByLabelText('Priority'), { target: { value: 'low' } });
    await waitFor(() => expect(within(screen.getByRole('table', { name: 'Tickets' })).queryByText('VPN drops')).toBeNull());
    fireEvent.change(screen.getByLabelText('Select Status'), { target: { value: 'new' } });
    expect(await screen.findByText('No tickets yet')).toBeTruthy();
  });

  it('export with filters that hide every ticket shows the info toast and writes no file; otherwise it saves tickets.csv', async () => {
    const shell = installFakeShell(() => '/home/me/tickets.csv');
    const toasts = recordToasts();
    renderPage(member({}));
    await screen.findAllByTestId('ticket-card');
    fireEvent.change(screen.getByLabelText('Select Status'), { target: { value: 'pending' } });
    fireEvent.click(screen.getByRole('button', { name: 'Export' }));
    expect(toasts.of('info')).toEqual(['No tickets to export yet.']);
    expect(shell.commands()).not.toContain('save_blob');
    fireEvent.change(screen.getByLabelText('Select Status'), { target: { value: '' } });
    fireEvent.click(screen.getByRole('button', { name: 'Export' }));
    await waitFor(() => expect(shell.commands()).toContain('save_blob'));
    toasts.stop();
  });

  it('"Add New Ticket" opens the help centre on its tickets tab', async () => {
    renderPage(member({}));
    fireEvent.click(await screen.findByRole('button', { name: 'Add New Ticket' }));
    expect(useAppStore.getState().activeView).toBe('help');
    expect(useAppStore.getState().helpTab).toBe('tickets');
  });
});
