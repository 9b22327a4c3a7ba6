import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../app/testing';
import type { IcpProfile } from '../types';
import { GrowthIcpProfiles } from './icp_page';

const ADMIN: PermissionUser = {
  id: 'u1', organisationId: 'org-1', permissions: ['growth.access', 'growth.icp.view', 'growth.icp.create', 'growth.icp.edit', 'growth.icp.delete'], dataScopes: [], isSuperAdmin: false,
  roleName: 'Admin', roleCategory: 'administrative',
};

const profile = (id: string, extra: Partial<IcpProfile> = {}): IcpProfile => ({
  id, name: `Profile ${id}`, description: 'Small teams', isDefault: false, countries: ['India'], cities: [], industries: ['SaaS'], excludedIndustries: [], personas: [],
  requiredSignals: [], keywords: [], employeeMin: 10, employeeMax: 50, maxDomainAgeYears: null, scoreThreshold: 70, weights: {}, createdAt: '2026-03-05T00:00:00Z', ...extra,
});

const PROFILES = [
  profile('a', { isDefault: true, name: 'Main', weights: { employeeFit: 30, hiring: 15 } }),
  profile('b', { name: 'Gulf', countries: [], personas: ['CEO'], excludedIndustries: ['Retail'] }),
  profile('c', { name: 'Bare', description: null }),
];

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

function show(user: PermissionUser = ADMIN) {
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <PermissionProvider user={user}>
        <GrowthIcpProfiles />
      </PermissionProvider>
    </QueryClientProvider>,
  );
}

it('shows one card per profile; only the default has the badge, and it offers no Delete', async () => {
  installFakeRoutes({ 'GET /growth/icp': answer(200, PROFILES) });
  show();
  const main = await screen.findByTestId('icp-a');
  const other = screen.getByTestId('icp-b');
  expect(within(main).getByText('default')).toBeTruthy();
  expect(within(main).queryByRole('button', { name: 'Delete' })).toBeNull();
  expect(within(other).getByRole('button', { name: 'Delete' })).toBeTruthy();
  const card = other.parentElement!;
  expect(within(card).getByText('any country')).toBeTruthy();
  expect(within(card).getByText('10–50 employees')).toBeTruthy();
  expect(within(card).getByText('threshold ≥ 70')).toBeTruthy();
  expect(within(card).getByText('Personas: CEO')).toBeTruthy();
  expect(within(card).getByText('Excluded: Retail')).toBeTruthy();
  expect(within(screen.getByTestId('icp-a').parentElement!).queryByText(/^Excluded:/)).toBeNull();
  expect(within(card).getByText('Small teams · updated 5 Mar 2026')).toBeTruthy();
  expect(within(screen.getByTestId('icp-c').parentElement!).getByText('updated 5 Mar 2026')).toBeTruthy();
});

it('deletes another profile, toasts "Deleted" and reads the list again', async () => {
  const server = installFakeRoutes({ 'GET /growth/icp': answer(200, PROFILES), 'DELETE /growth/icp/b': answer(200, { ok: true }) });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  await user.click(within(await screen.findByTestId('icp-b')).getByRole('button', { name: 'Delete' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Deleted']));
  expect(server.to('DELETE /growth/icp/b')).toHaveLength(1);
  await waitFor(() => expect(server.to('GET /growth/icp')).toHaveLength(2));
  toasts.stop();
});

it('opens a profile missing weights with the defaults, warns live at 95 and still saves', async () => {
  const server = installFakeRoutes({ 'GET /growth/icp': answer(200, PROFILES), 'PATCH /growth/icp/a': answer(200, { ok: true }) });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  await user.click(within(await screen.findByTestId('icp-a')).getByRole('button', { name: 'Edit' }));
  const dialog = await screen.findByRole('dialog', { name: 'Edit ICP profile' });
  // Employee fit 30 is the profile's own; the rest are the defaults: 105.
  expect(within(dialog).getByText('Scoring weights (total 105 — should be 100)')).toBeTruthy();
  expect((within(dialog).getByLabelText('Decision maker') as HTMLInputElement).value).toBe('5');
  expect(within(dialog).getByText('Weights total 105 — recommended 100.')).toBeTruthy();
  const fit = within(dialog).getByLabelText('Employee fit');
  await user.clear(fit);
  await user.type(fit, '15');
  expect(within(dialog).getByText('Weights total 90 — recommended 100.')).toBeTruthy();
  await user.clear(fit);
  await user.type(fit, '20');
  expect(within(dialog).getByText('Weights total 95 — recommended 100.')).toBeTruthy();
  await user.click(within(dialog).getByRole('button', { name: 'Save ICP profile' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['ICP saved']));
  const [sent] = server.to('PATCH /growth/icp/a').map((s) => s.body as { weights: Record<string, number>; name: string; isDefault: boolean });
  expect(sent).toMatchObject({ name: 'Main', isDefault: true, weights: { employeeFit: 20, industryFit: 15, decisionMaker: 5 } });
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  toasts.stop();
});

it('a new profile starts from the defaults, needs a name, and sends countries split and trimmed', async () => {
  const server = installFakeRoutes({ 'GET /growth/icp': answer(200, PROFILES), 'POST /growth/icp': answer(201, { id: 'c' }) });
  const user = userEvent.setup();
  show();
  await user.click(await screen.findByRole('button', { name: 'New ICP profile' }));
  const dialog = await screen.findByRole('dialog', { name: 'New ICP profile' });
  const save = within(dialog).getByRole('button', { name: 'Save ICP profile' }) as HTMLButtonElement;
  expect(save.disabled).toBe(true);
  expect(within(dialog).getByText('Scoring weights (total 100 — should be 100)')).toBeTruthy();
  expect(within(dialog).queryByText(/recommended 100/)).toBeNull();
  expect(within(dialog).getByRole('button', { name: 'SaaS' }).getAttribute('aria-pressed')).toBe('true');
  expect(within(dialog).getByRole('button', { name: 'Retail' }).getAttribute('aria-pressed')).toBe('false');
  await user.click(within(dialog).getByRole('button', { name: 'remote work' }));
  await user.type(within(dialog).getByLabelText('Name *'), 'Lanka');
  const countries = within(dialog).getByLabelText('Countries (comma-separated)');
  await user.clear(countries);
  await user.type(countries, 'India, , Sri Lanka ');
  await user.click(save);
  await waitFor(() => expect(server.to('POST /growth/icp')).toHaveLength(1));
  expect(server.to('POST /growth/icp')[0]!.body).toMatchObject({
    name: 'Lanka', countries: ['India', 'Sri Lanka'], excludedIndustries: ['Manufacturing', 'Retail', 'Hospitality'], requiredSignals: ['REMOTE_WORK'], employeeMin: 10, employeeMax: 50, scoreThreshold: 70, isDefault: false,
  });
});

it('a refused save shows the server\'s message and keeps the editor open with what was typed', async () => {
  installFakeRoutes({ 'GET /growth/icp': answer(200, PROFILES), 'POST /growth/icp': answer(400, { message: 'weights: hiring must be a number from 0 to 100' }) });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  await user.click(await screen.findByRole('button', { name: 'New ICP profile' }));
  const dialog = await screen.findByRole('dialog');
  await user.type(within(dialog).getByLabelText('Name *'), 'Kept');
  await user.click(within(dialog).getByRole('button', { name: 'Save ICP profile' }));
  await waitFor(() => expect(toasts.of('error')).toEqual(['Weights: hiring must be a number from 0 to 100.']));
  expect((within(screen.getByRole('dialog')).getByLabelText('Name *') as HTMLInputElement).value).toBe('Kept');
  toasts.stop();
});
