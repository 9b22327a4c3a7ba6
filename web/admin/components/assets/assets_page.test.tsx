import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeTransport, installMemoryVault, resetFakes } from '../../../app/testing';
import type { Asset } from '../../../hr';
import { AssetsPage } from './assets_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const daysAgo = (n: number) => new Date(Date.now() - n * 86_400_000).toISOString();
const ASSETS: Asset[] = [
  {
    id: 'a1', name: 'MacBook Pro 14', assetTag: 'AST-001', category: 'laptop', serialNumber: 'C02X', status: 'assigned', purchaseDate: daysAgo(200).slice(0, 10), createdAt: daysAgo(200),
    currentAssignment: { assigneeUserId: 'u-mike', assignedAt: daysAgo(100) }, assignments: [{ id: 'as1', assigneeUserId: 'u-mike', assignedAt: daysAgo(100), returnedAt: null }], maintenance: [], events: [],
  },
  {
    id: 'a2', name: 'ThinkPad X1', status: 'maintenance', createdAt: daysAgo(3), assignments: [],
    maintenance: [{ id: 'm1', type: 'repair', description: 'Keyboard', cost: 125000, scheduledAt: '2026-12-30', status: 'scheduled' }], events: [{ id: 'e1', action: 'maintenance_scheduled', note: 'repair', createdAt: daysAgo(3) }],
  },
];
const MEMBERS = [
  { id: 'ms1', userId: 'u-mike', role: { id: 'role-member', name: 'Member', roleCategory: 'member' }, createdAt: '' },
  { id: 'ms2', userId: 'u-mona', role: { id: 'role-managerial', name: 'Manager', roleCategory: 'managerial' }, createdAt: '' },
];
const USERS = [{ id: 'u-mike', email: 'mike@acme.test', firstName: 'Mike', lastName: 'Member', active: true }];

let requests: ReturnType<typeof installFakeTransport>;
const writes = () => requests.filter((r) => r.method !== 'GET').map((r) => [r.method, r.url.replace(/^https?:\/\/[^/]+/, ''), r.body ? JSON.parse(String(r.body)) : undefined]);

function serve(assets: Asset[] = ASSETS) {
  requests = installFakeTransport((r) => {
    const url = r.url.replace(/^https?:\/\/[^/]+/, '');
    if (r.method !== 'GET') return answer(200, assets[0]);
    if (url === `/organisations/${ORG}/assets`) return answer(200, assets);
    if (url.startsWith(`/organisations/${ORG}/assets/`)) return answer(200, assets.find((a) => url.endsWith(a.id)));
    if (url === `/organisations/${ORG}/members`) return answer(200, MEMBERS);
    if (url.startsWith('/auth/users')) return answer(200, USERS);
    return answer(200, []);
  });
}

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation(ORG);
  serve();
});
afterEach(() => setActiveOrganisation(null));

const userWith = (...permissions: string[]): PermissionUser => ({
  id: 'u-admin', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Administrator', roleCategory: 'administrative',
});
const ALL = ['admin.asset.view', 'admin.asset.create', 'admin.asset.edit', 'admin.asset.delete', 'admin.asset.assign'];

function renderPage(user: PermissionUser = userWith(...ALL)) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrap = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <PermissionProvider user={user}>{children}</PermissionProvider>
    </QueryClientProvider>
  );
  return render(<AssetsPage />, { wrapper: wrap });
}
const rowOf = async (name: string) => (await screen.findByRole('button', { name })).closest('tr') as HTMLElement;
const buttonsOf = (row: HTMLElement) => within(row).getAllByRole('button').map((b) => b.getAttribute('aria-label') ?? b.textContent);

describe('the assets page', () => {
  it('names holders and offers each asset the actions its status and the member’s rights allow', async () => {
    renderPage();
    const held = await rowOf('MacBook Pro 14');
    expect(await within(held).findByText('Mike Member')).toBeTruthy();
    expect(buttonsOf(held).slice(1)).toEqual(['Transfer asset', 'Return asset', 'Edit', 'Delete']);
    const free = await rowOf('ThinkPad X1');
    expect(within(free).getByText('Unassigned')).toBeTruthy();
    expect(buttonsOf(free).slice(1)).toEqual(['Assign asset', 'Schedule maintenance', 'Edit', 'Delete']);

    cleanup();
    renderPage(userWith('admin.asset.view', 'admin.asset.assign'));
    expect(buttonsOf(await rowOf('ThinkPad X1')).slice(1)).toEqual(['Assign asset']);
    expect(screen.queryByRole('button', { name: 'Add New Asset' })).toBeNull();
  });

  it('a viewer without any change right sees no action column and the viewer’s empty text', async () => {
    serve([]);
    renderPage(userWith('admin.asset.view'));
    expect(await screen.findByText('Assets will appear here once an administrator adds them.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Add New Asset' })).toBeNull();
  });

  it('a return with no notes sends only the condition; a damaged one says so', async () => {
    renderPage();
    fireEvent.click(within(await rowOf('MacBook Pro 14')).getByRole('button', { name: 'Return asset' }));
    const dialog = await screen.findByRole('dialog');
    expect(within(dialog).getByText('Check in MacBook Pro 14 — damaged items go to maintenance, lost items are retired.')).toBeTruthy();
    fireEvent.change(within(dialog).getByLabelText('Condition'), { target: { value: 'damaged' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Return' }));
    await waitFor(() => expect(writes()).toEqual([['POST', `/organisations/${ORG}/assets/a1/return`, { condition: 'damaged' }]]));
  });

  it('assigning needs a member, and sends only what was given', async () => {
    renderPage();
    fireEvent.click(within(await rowOf('ThinkPad X1')).getByRole('button', { name: 'Assign asset' }));
    const dialog = await screen.findByRole('dialog');
    const go = within(dialog).getByRole('button', { name: 'Assign' });
    expect((go as HTMLButtonElement).disabled).toBe(true);
    await within(dialog).findByRole('option', { name: 'Mike Member' });
    // A member without a display name is shown by their user id.
    expect(within(dialog).getByRole('option', { name: 'u-mona' })).toBeTruthy();
    fireEvent.change(within(dialog).getByLabelText('Member'), { target: { value: 'u-mike' } });
    fireEvent.change(within(dialog).getByLabelText('Notes (optional)'), { target: { value: ' With charger ' } });
    fireEvent.click(go);
    await waitFor(() => expect(writes()).toEqual([['POST', `/organisations/${ORG}/assets/a2/assign`, { userId: 'u-mike', notes: 'With charger' }]]));
  });

  it('editing an assigned asset shows its status fixed and never sends one', async () => {
    renderPage();
    fireEvent.click(within(await rowOf('MacBook Pro 14')).getByRole('button', { name: 'Edit' }));
    const dialog = await screen.findByRole('dialog');
    expect((within(dialog).getByLabelText('Status') as HTMLSelectElement).disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText('Vendor'), { target: { value: 'Apple' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Save changes' }));
    await waitFor(() => expect(writes()).toEqual([['PATCH', `/organisations/${ORG}/assets/a1`, { name: 'MacBook Pro 14', category: 'laptop', assetTag: 'AST-001', serialNumber: 'C02X', purchaseDate: ASSETS[0]!.purchaseDate, vendor: 'Apple' }]]));
  });

  it('a new asset needs a name and a cost that is not negative', async () => {
    renderPage();
    fireEvent.click(await screen.findByRole('button', { name: 'Add New Asset' }));
    const dialog = await screen.findByRole('dialog');
    const add = within(dialog).getByRole('button', { name: 'Add asset' }) as HTMLButtonElement;
    expect(add.disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText('Asset name'), { target: { value: '  Dell monitor ' } });
    fireEvent.change(within(dialog).getByLabelText('Purchase cost'), { target: { value: '-5' } });
    expect(add.disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText('Purchase cost'), { target: { value: '42500' } });
    fireEvent.click(add);
    await waitFor(() => expect(writes()).toEqual([['POST', `/organisations/${ORG}/assets`, { name: 'Dell monitor', status: 'available', purchaseCost: 42500 }]]));
  });

  it('filters by purchase date, else creation time, and by search; no match says so', async () => {
    renderPage();
    await rowOf('MacBook Pro 14');
    fireEvent.change(screen.getByLabelText('Sort By :'), { target: { value: '30' } });
    await waitFor(() => expect(screen.queryByRole('button', { name: 'MacBook Pro 14' })).toBeNull());
    expect(screen.getByRole('button', { name: 'ThinkPad X1' })).toBeTruthy();
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search' }), { target: { value: 'nothing like it' } });
    expect(await screen.findByText('No assets match the selected filters.')).toBeTruthy();
  });

  it('the detail shows maintenance with its cost and completes it', async () => {
    renderPage();
    fireEvent.click(await screen.findByRole('button', { name: 'ThinkPad X1' }));
    const detail = await screen.findByTestId('asset-detail');
    expect(within(detail).getByText('₹1,25,000 · due 30 Dec 2026')).toBeTruthy();
    expect(within(detail).getByText(/maintenance scheduled: repair/)).toBeTruthy();
    fireEvent.click(within(detail).getByRole('button', { name: 'Complete' }));
    await waitFor(() => expect(writes()).toEqual([['POST', `/organisations/${ORG}/assets/maintenance/m1/complete`, undefined]]));
  });
});
