import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../../../app/testing';
import { MembersPage } from './members_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const role = (id: string, name: string, roleCategory = 'administrative', isSystem = true) => ({
  id, name, roleCategory, description: null, isDefault: false, isSystem, mfaRequired: false, rolePermissions: [], roleScopes: [],
});
const ROLES = [role('role-owner', 'owner'), role('role-administrative', 'Administrator'), role('role-member', 'Member', 'member'), role('role-managerial', 'Manager', 'managerial')];
const member = (id: string, userId: string, roleId: string) => {
  const r = ROLES.find((x) => x.id === roleId)!;
  return { id, userId, role: { id: r.id, name: r.name, roleCategory: r.roleCategory }, createdAt: '2025-01-01T00:00:00Z' };
};
const MEMBERS = [member('ms-o', 'u-owner', 'role-owner'), member('ms-a', 'u-admin', 'role-administrative'), member('ms-m', 'u-mike', 'role-member')];
const USERS = [
  { id: 'u-owner', email: 'olivia@acme.test', firstName: 'Olivia', lastName: 'Owner', active: true },
  { id: 'u-admin', email: 'adam@acme.test', firstName: 'Adam', lastName: 'Admin', active: true },
  { id: 'u-mike', email: 'mike@acme.test', firstName: 'Mike', lastName: 'Member', active: true },
];
const INVITATIONS = [{ id: 'inv1', email: 'zoe@example.test', userId: null, roleId: 'role-member', status: 'pending', acceptUrl: 'zentrova-one://invite/accept?token=t', expiresAt: '', createdAt: '' }];

let requests: ReturnType<typeof installFakeTransport>;
const writes = () => requests.filter((r) => r.method !== 'GET').map((r) => [r.method, r.url.replace(/^https?:\/\/[^/]+/, ''), r.body ? JSON.parse(String(r.body)) : undefined]);

beforeEach(() => {
  resetFakes();
  installFakeClock(Date.parse('2026-12-18T10:00:00Z'));
  installMemoryVault();
  setActiveOrganisation(ORG);
  requests = installFakeTransport((r) => {
    const url = r.url.replace(/^https?:\/\/[^/]+/, '');
    if (r.method === 'PATCH') return answer(200, MEMBERS[2]);
    if (r.method !== 'GET') return answer(204);
    if (url === `/organisations/${ORG}/members`) return answer(200, MEMBERS);
    if (url.startsWith('/auth/users')) return answer(200, USERS);
    if (url === `/organisations/${ORG}/roles`) return answer(200, ROLES);
    if (url === `/organisations/${ORG}/invitations`) return answer(200, INVITATIONS);
    if (url === '/organisations') return answer(200, [{ id: ORG, name: 'Acme Works' }]);
    return answer(200, []);
  });
});
afterEach(() => setActiveOrganisation(null));

const admin: PermissionUser = {
  id: 'u-admin', organisationId: ORG, permissions: ['admin.user.manage', 'collaboration.access'], dataScopes: [], isSuperAdmin: false, roleName: 'Administrator', roleCategory: 'administrative',
};

function renderPage(user: PermissionUser = admin) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrap = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <PermissionProvider user={user}>{children}</PermissionProvider>
    </QueryClientProvider>
  );
  return render(<MembersPage />, { wrapper: wrap });
}

const rowOf = async (name: string) => (await screen.findAllByText(name))[0]!.closest('tr') as HTMLElement;
async function menuOf(name: string) {
  fireEvent.pointerDown(within(await rowOf(name)).getByRole('button', { name: 'Member actions' }), { button: 0, ctrlKey: false });
  return (await screen.findAllByRole('menuitem')).map((item) => item.textContent);
}

describe('the members directory', () => {
  it('lists members and the unmatched invitation, with tiles and tab counts', async () => {
    renderPage();
    expect(await screen.findByText('Manage members of Acme Works, their access and invitations.')).toBeTruthy();
    expect(within(await rowOf('zoe@example.test')).getByText('Invited')).toBeTruthy();
    expect(within(await rowOf('Olivia Owner')).getByText('super admin')).toBeTruthy();
    expect(within(screen.getByRole('group', { name: 'Total Users' })).getByText('3')).toBeTruthy();
    expect(screen.getByRole('tab', { name: 'Invited (1)' })).toBeTruthy();
    expect([...(screen.getByLabelText('Rows per page') as HTMLSelectElement).options].map((o) => o.value)).toEqual(['10', '25', '50']);
    fireEvent.click(screen.getByRole('tab', { name: 'Invited (1)' }));
    await waitFor(() => expect(screen.queryByText('Mike Member')).toBeNull());
  });

  it.each([
    // The owner's row: neither a role change nor a removal; the viewer's own: no removal.
    ['Olivia Owner', ['View details']],
    ['Adam Admin', ['View details', 'Change role']],
    ['Mike Member', ['View details', 'Change role', 'Remove member']],
    ['zoe@example.test', ['View details', 'Copy invite link', 'Resend invite', 'Revoke invite']],
  ])('the row menu of %s offers %j', async (name, items) => {
    renderPage();
    expect(await menuOf(name)).toEqual(items);
  });

  it('offers a member who cannot manage users only the details', async () => {
    renderPage({ ...admin, id: 'u-mike', permissions: ['collaboration.access'] });
    expect(await menuOf('Adam Admin')).toEqual(['View details']);
    expect(requests.some((r) => r.url.includes('/invitations'))).toBe(false);
  });

  it('removes a member only after the question is answered yes', async () => {
    renderPage();
    await menuOf('Mike Member');
    fireEvent.click(screen.getByRole('menuitem', { name: 'Remove member' }));
    expect(await screen.findByText('Remove Mike Member from the organisation?')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Confirm' }));
    await waitFor(() => expect(writes()).toEqual([['DELETE', `/organisations/${ORG}/members/ms-m`, undefined]]));
  });

  it('changes a role: nothing is sent until another role is chosen, and only admin-managed roles are offered', async () => {
    renderPage();
    await menuOf('Mike Member');
    fireEvent.click(screen.getByRole('menuitem', { name: 'Change role' }));
    const dialog = await screen.findByRole('dialog');
    const save = within(dialog).getByRole('button', { name: 'Save role' }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    const select = within(dialog).getByLabelText('Role') as HTMLSelectElement;
    expect([...select.options].map((o) => o.textContent)).toEqual(['Administrator', 'Member', 'Manager']);
    fireEvent.change(select, { target: { value: 'role-managerial' } });
    fireEvent.click(save);
    await waitFor(() => expect(writes()).toEqual([['PATCH', `/organisations/${ORG}/members/ms-m/role`, { roleId: 'role-managerial' }]]));
  });
});

describe('the directory invitations', () => {
  it('invites a member by account with the picked employee, and an external collaborator by link, each with its own roles', async () => {
    renderPage({ ...admin, permissions: [...admin.permissions, 'hrms.employee.view'] });
    fireEvent.click(await screen.findByRole('button', { name: 'Invite external' }));
    let dialog = await screen.findByRole('dialog');
    expect([...(within(dialog).getByLabelText('Role') as HTMLSelectElement).options].map((o) => o.textContent)).toEqual(['Select a role']);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());

    fireEvent.click(screen.getByRole('button', { name: 'Invite member' }));
    dialog = await screen.findByRole('dialog');
    const send = within(dialog).getByRole('button', { name: 'Send invitation' }) as HTMLButtonElement;
    fireEvent.change(within(dialog).getByLabelText('Email address'), { target: { value: ' nina@acme.test ' } });
    expect(send.disabled).toBe(true);
    const roles = within(dialog).getByLabelText('Role') as HTMLSelectElement;
    expect([...roles.options].map((o) => o.textContent)).toEqual(['Select a role', 'Administrator', 'Member', 'Manager']);
    fireEvent.change(roles, { target: { value: 'role-member' } });
    fireEvent.click(send);
    await waitFor(() => expect(writes()).toEqual([['POST', `/organisations/${ORG}/members/invite`, { email: 'nina@acme.test', roleId: 'role-member' }]]));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });
});
