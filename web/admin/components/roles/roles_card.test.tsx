import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { setActiveOrganisation } from '../../../app/auth';
import { answer, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../../../app/testing';
import type { Role } from '../../types';
import { RolesCard } from './roles_card';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const role = (over: Partial<Role>): Role => ({
  id: 'r', name: 'x', description: null, roleCategory: 'administrative', isDefault: false, isSystem: false, mfaRequired: false, rolePermissions: [], roleScopes: [], ...over,
});
const ROLES = [
  role({ id: 'sys', name: 'org_admin', isSystem: true }),
  role({ id: 'mem', name: 'Member', roleCategory: 'member', isSystem: true, isDefault: true }),
  role({ id: 'ed', name: 'content_editor', rolePermissions: Array.from({ length: 12 }, (_, i) => ({ permissionId: `p${i}` })), roleScopes: [{ module: 'hrms', scope: 'team' }] }),
];
const CATALOGUE = [
  { id: 'hrms.access', module: 'hrms', resource: '*', action: 'access' },
  { id: 'admin.user.manage', module: 'admin', resource: 'user', action: 'manage' },
];

let requests: ReturnType<typeof installFakeTransport>;
const writes = () => requests.filter((r) => r.method !== 'GET').map((r) => [r.method, r.url.replace(/^https?:\/\/[^/]+/, ''), r.body ? JSON.parse(String(r.body)) : undefined]);

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation(ORG);
  requests = installFakeTransport((r) => {
    if (r.method !== 'GET') return answer(r.method === 'DELETE' ? 204 : 201, r.method === 'DELETE' ? undefined : role({ id: 'new' }));
    return answer(200, r.url.endsWith('/roles') ? ROLES : r.url.endsWith('/permissions') ? CATALOGUE : []);
  });
});
afterEach(() => setActiveOrganisation(null));

function renderCard() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrap = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return render(<RolesCard />, { wrapper: wrap });
}

describe('the roles card', () => {
  it('groups the roles, summarises them, and offers edit and delete only on custom administrative roles', async () => {
    renderCard();
    const admin = await screen.findByRole('region', { name: 'Administrative Roles' });
    expect(within(admin).getByText('12 permissions · 1 scope')).toBeTruthy();
    expect(within(admin).getByRole('button', { name: 'Edit content_editor' })).toBeTruthy();
    expect(within(admin).queryByRole('button', { name: 'Edit org_admin' })).toBeNull();
    const restricted = screen.getByRole('region', { name: 'Restricted Roles' });
    expect(within(restricted).getByText('Default')).toBeTruthy();
    expect(within(restricted).queryByRole('button', { name: /Edit|Delete/ })).toBeNull();
    expect(screen.queryByRole('region', { name: 'Managerial Roles' })).toBeNull();
  });

  it('creates a role with the chosen permission, two-factor, and only the scope rows that name a module, trimmed', async () => {
    renderCard();
    fireEvent.click(await screen.findByRole('button', { name: 'New' }));
    const dialog = await screen.findByRole('dialog');
    const create = within(dialog).getByRole('button', { name: 'Create role' }) as HTMLButtonElement;
    expect(create.disabled).toBe(true);
    fireEvent.change(within(dialog).getByPlaceholderText('e.g. content_editor'), { target: { value: ' people_lead ' } });
    fireEvent.click(await within(dialog).findByRole('checkbox', { name: 'access' }));
    fireEvent.click(within(dialog).getByRole('checkbox', { name: /Require two-factor authentication/ }));
    expect(within(dialog).getByText('No data scopes. Members with this role will have no scoped data access.')).toBeTruthy();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Add' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Add' }));
    const modules = within(dialog).getAllByPlaceholderText('Module, e.g. hrms');
    fireEvent.change(modules[1]!, { target: { value: ' hrms ' } });
    fireEvent.change(within(dialog).getAllByRole('combobox', { name: 'Scope' })[1]!, { target: { value: 'team' } });
    fireEvent.click(create);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(writes()).toEqual([
      ['POST', `/organisations/${ORG}/roles`, { name: 'people_lead', description: '', roleCategory: 'administrative', permissionIds: ['hrms.access'], scopes: [{ module: 'hrms', scope: 'team' }], mfaRequired: true }],
    ]);
  });

  it('opens a role with its values and saves it as an update', async () => {
    renderCard();
    fireEvent.click(await screen.findByRole('button', { name: 'Edit content_editor' }));
    const dialog = await screen.findByRole('dialog');
    expect((within(dialog).getByPlaceholderText('Module, e.g. hrms') as HTMLInputElement).value).toBe('hrms');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Remove scope' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Save changes' }));
    await waitFor(() => expect(writes()).toHaveLength(1));
    expect(writes()[0]).toEqual(['PATCH', `/organisations/${ORG}/roles/ed`, expect.objectContaining({ name: 'content_editor', scopes: [] })]);
  });

  it('deletes a role only after the question is answered yes', async () => {
    renderCard();
    fireEvent.click(await screen.findByRole('button', { name: 'Delete content_editor' }));
    expect(await screen.findByText('Delete the "content_editor" role? This cannot be undone.')).toBeTruthy();
    expect(writes()).toEqual([]);
    fireEvent.click(screen.getByRole('button', { name: 'Confirm' }));
    await waitFor(() => expect(writes()).toEqual([['DELETE', `/organisations/${ORG}/roles/ed`, undefined]]));
  });
});
