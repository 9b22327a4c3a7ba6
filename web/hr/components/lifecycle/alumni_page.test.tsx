import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../../app/testing';
import type { AlumniProfile } from '../../types';
import { AlumniPage } from './alumni_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const person = (first: string, last: string, workEmail: string | null = null) => ({ firstName: first, lastName: last, workEmail, personalEmail: `${first.toLowerCase()}@home.test` });

const ALUMNI: AlumniProfile[] = [
  { id: 'a1', employee: person('Ana', 'Ruiz', 'ana@acme.test'), designationName: 'Analyst', departmentName: 'Finance', exitType: 'resignation', exitDate: '2026-11-30', tenureDays: 365, eligibleForRehire: true, notes: null, status: 'active' },
  { id: 'a2', employee: person('Bo', 'Lee'), departmentName: 'Sales', exitType: 'termination', exitDate: '2026-06-15', tenureDays: 730, eligibleForRehire: false, notes: 'Policy breach', status: 'active' },
  // Archived yet still marked eligible: listed under All Alumni only.
  { id: 'a3', employee: person('Cy', 'Park'), exitType: 'contract_end', exitDate: '2025-01-10', tenureDays: null, eligibleForRehire: true, notes: null, status: 'archived' },
];

const member = (permissions: string[]): PermissionUser => ({ id: 'u', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'X', roleCategory: 'member' });
const HR = member(['hrms.alumni.view', 'hrms.alumni.manage']);
const VIEWER = member(['hrms.alumni.view']);

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function show(user: PermissionUser, list: AlumniProfile[] | null = ALUMNI) {
  const server = installFakeRoutes({
    'GET /hrms/alumni': list ? answer(200, list) : answer(500, { message: 'Database unavailable' }),
    'PATCH /hrms/alumni/a1': answer(200, {}),
    'PATCH /hrms/alumni/a2': answer(200, {}),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={user}>{children}</PermissionProvider></QueryClientProvider>
  );
  render(<AlumniPage />, { wrapper });
  return { server, user: userEvent.setup() };
}

const names = () => within(screen.getByRole('table', { name: 'Alumni' })).getAllByRole('row').slice(1).map((r) => r.querySelector('.font-medium')?.textContent);
const tile = (label: string) => screen.getByRole('group', { name: label });

it('counts and tabs: an archived record that is still eligible is only among all alumni', async () => {
  const { user } = show(HR);
  await screen.findByRole('table', { name: 'Alumni' });
  expect(within(tile('Total Alumni')).getByText('3')).toBeTruthy();
  expect(within(tile('Eligible for Rehire')).getByText('33% of alumni')).toBeTruthy();
  expect(within(tile('Average Tenure')).getByText('1.5 yrs')).toBeTruthy();
  expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['All Alumni (3)', 'Eligible for Rehire (1)', 'Not Eligible (1)']);
  expect(names()).toEqual(['Ana Ruiz', 'Bo Lee', 'Cy Park']);
  expect(screen.getByText('Nov 2025 – Nov 2026')).toBeTruthy();
  await user.click(screen.getByRole('tab', { name: 'Eligible for Rehire (1)' }));
  expect(names()).toEqual(['Ana Ruiz']);
});

it('HR flips eligibility with the switch; an archived record’s switch is locked', async () => {
  const { server, user } = show(HR);
  await user.click(await screen.findByRole('switch', { name: 'Eligible for rehire: Ana Ruiz' }));
  await waitFor(() => expect(server.to('PATCH /hrms/alumni/a1')).toHaveLength(1));
  expect(server.to('PATCH /hrms/alumni/a1')[0]!.body).toEqual({ eligibleForRehire: false });
  expect((screen.getByRole('switch', { name: 'Eligible for rehire: Cy Park' }) as HTMLInputElement).disabled).toBe(true);
});

it('notes are saved trimmed, a blank note as null, and the dialog closes', async () => {
  const { server, user } = show(HR);
  const row = (await screen.findByText('Bo Lee')).closest('tr')!;
  await user.click(within(row).getByRole('button', { name: 'Alumni actions' }));
  await user.click(await screen.findByRole('menuitem', { name: 'Edit notes' }));
  const dialog = await screen.findByRole('dialog', { name: 'Alumni notes' });
  const notes = within(dialog).getByPlaceholderText('Rehire conditions, exit interview summary…');
  expect((notes as HTMLTextAreaElement).value).toBe('Policy breach');
  await user.clear(notes);
  await user.type(notes, '   ');
  await user.click(within(dialog).getByRole('button', { name: 'Save' }));
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  expect(server.to('PATCH /hrms/alumni/a2')[0]!.body).toEqual({ notes: null });

  await user.click(within(screen.getByText('Ana Ruiz').closest('tr')!).getByRole('button', { name: 'Alumni actions' }));
  await user.click(await screen.findByRole('menuitem', { name: 'Add notes' }));
  await user.type(within(await screen.findByRole('dialog')).getByLabelText('Notes'), '  Welcome back any time ');
  await user.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Save' }));
  await waitFor(() => expect(server.to('PATCH /hrms/alumni/a1')).toHaveLength(1));
  expect(server.to('PATCH /hrms/alumni/a1')[0]!.body).toEqual({ notes: 'Welcome back any time' });
});

it('a viewer reads without actions and with locked switches', async () => {
  show(VIEWER);
  await screen.findByRole('table', { name: 'Alumni' });
  expect(screen.queryByRole('button', { name: 'Alumni actions' })).toBeNull();
  expect(screen.getAllByRole('switch').every((s) => (s as HTMLInputElement).disabled)).toBe(true);
});

it('search, exit-type filter and the Exit Date order', async () => {
  const { user } = show(HR);
  await screen.findByRole('table', { name: 'Alumni' });
  await user.click(screen.getByRole('button', { name: /Exit Date/ }));
  expect(names()).toEqual(['Cy Park', 'Bo Lee', 'Ana Ruiz']);
  const types = screen.getByLabelText(/Exit type/);
  expect(within(types).getAllByRole('option').map((o) => o.textContent)).toEqual(['All types', 'Contract End', 'Resignation', 'Termination']);
  await user.selectOptions(types, 'termination');
  expect(names()).toEqual(['Bo Lee']);
  await user.type(screen.getByPlaceholderText('Search by name, email, department...'), 'finance');
  expect(screen.getByText('No alumni match this filter')).toBeTruthy();
});

it('a failed list shows the error with a retry', async () => {
  show(HR, null);
  expect(await screen.findByRole('button', { name: /retry/i })).toBeTruthy();
});

it.each<[string, PermissionUser, AlumniProfile[], string]>([
  ['an empty list', HR, [], 'No alumni yet'],
  ['no right to alumni', member(['hrms.access']), ALUMNI, "You don't have access to alumni"],
])('%s', async (_name, who, list, text) => {
  show(who, list);
  expect(await screen.findByText(text)).toBeTruthy();
});
