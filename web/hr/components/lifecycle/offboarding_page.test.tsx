import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { addDays, today } from '@zentrova-one/kit';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../../app/testing';
import type { OffboardingCase } from '../../types';
import { OffboardingCasesPage } from './offboarding_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const day = (n: number) => addDays(today(), n);
const task = (id: string, category: string, status = 'pending', assigneeUserId: string | null = null) => ({ id, title: `Task ${id}`, category, status, assigneeUserId, completedAt: status === 'completed' ? `${day(-1)}T09:00:00Z` : null });

// An initiated case with one ticked task is In Progress; its last day was yesterday.
const CASES: OffboardingCase[] = [
  {
    id: 'c1', status: 'initiated', type: 'resignation', lastWorkingDate: day(-1), createdAt: `${day(-20)}T08:00:00Z`, employee: { id: 'e1', firstName: 'Mona', lastName: 'Manager', userId: 'leaver' },
    tasks: [task('t1', 'approvals', 'completed'), task('t2', 'assets'), task('t3', 'access', 'pending', 'it-admin'), task('t4', 'settlement')],
  },
  { id: 'c2', status: 'completed', type: 'contract_end', lastWorkingDate: day(-40), completedAt: `${day(-40)}T08:00:00Z`, employee: { id: 'e2', firstName: 'Former', lastName: 'Colleague' }, tasks: [] },
];

const person = (id: string, permissions: string[]): PermissionUser => ({ id, organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'X', roleCategory: 'member' });
const HR = person('hr', ['hrms.offboarding.view', 'hrms.offboarding.manage']);

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function show(user: PermissionUser) {
  const ok = answer(200, {});
  const server = installFakeRoutes({
    'GET /hrms/offboarding': answer(200, CASES),
    'POST /hrms/offboarding/c1/tasks/t2/complete': ok,
    'POST /hrms/offboarding/c1/tasks/t3/complete': ok,
    'POST /hrms/offboarding/c1/tasks/t4/complete': ok,
    'POST /hrms/offboarding/c1/complete': ok,
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={user}>{children}</PermissionProvider></QueryClientProvider>
  );
  render(<OffboardingCasesPage />, { wrapper });
  return { server, user: userEvent.setup() };
}

const stepsOf = (detail: HTMLElement) => within(within(detail).getByRole('list', { name: 'Offboarding steps' })).getAllByRole('listitem');

it('an initiated case with a ticked task is In Progress, overdue by a day, with Approvals done', async () => {
  show(HR);
  const detail = await screen.findByRole('complementary', { name: 'Mona Manager' });
  expect(screen.getAllByRole('tab').slice(0, 4).map((t) => t.textContent)).toEqual(['In Progress (1)', 'Scheduled (0)', 'Completed (1)', 'Cancelled (0)']);
  expect(within(screen.getByRole('group', { name: 'Overdue' })).getByText('1')).toBeTruthy();
  expect(within(detail).getByText('1 day overdue')).toBeTruthy();
  const steps = stepsOf(detail);
  expect(steps.find((s) => s.getAttribute('aria-current') === 'step')?.textContent).toBe('Task Completion');
  expect(steps[1]!.querySelector('[aria-label="done"]')).not.toBeNull();
});

it('"Mark All Complete" on the Assets tab completes every open task of the case', async () => {
  const { server, user } = show(HR);
  const detail = await screen.findByRole('complementary', { name: 'Mona Manager' });
  await user.click(within(detail).getByRole('tab', { name: 'Assets' }));
  expect(within(detail).getAllByTestId('offboarding-task')).toHaveLength(1);
  await user.click(within(detail).getByRole('button', { name: 'Mark All Complete' }));
  await waitFor(() => expect(server.to('POST /hrms/offboarding/c1/tasks/t4/complete')).toHaveLength(1));
  expect(server.to('POST /hrms/offboarding/c1/tasks/t2/complete')).toHaveLength(1);
  expect(server.to('POST /hrms/offboarding/c1/tasks/t3/complete')).toHaveLength(1);
});

it('completing asks first, then terminates through the server', async () => {
  const { server, user } = show(HR);
  const detail = await screen.findByRole('complementary', { name: 'Mona Manager' });
  await user.click(within(detail).getByRole('button', { name: 'Complete offboarding' }));
  expect(await screen.findByText('Complete offboarding for Mona Manager? This terminates the employee.')).toBeTruthy();
  expect(server.to('POST /hrms/offboarding/c1/complete')).toHaveLength(0);
  await user.click(screen.getByRole('button', { name: 'Confirm' }));
  await waitFor(() => expect(server.to('POST /hrms/offboarding/c1/complete')).toHaveLength(1));
});

it.each<[string, PermissionUser, string[]]>([
  ['the leaving employee ticks every task of their case', person('leaver', ['hrms.offboarding.view']), ['t1', 't2', 't3', 't4']],
  ['an assignee ticks only their task', person('it-admin', ['hrms.offboarding.view']), ['t3']],
  ['anyone else ticks nothing', person('other', ['hrms.offboarding.view']), []],
])('%s, and none of them completes, cancels or marks all', async (_name, user, tickable) => {
  show(user);
  const detail = await screen.findByRole('complementary', { name: 'Mona Manager' });
  const rows = within(detail).getAllByTestId('offboarding-task');
  expect(rows.filter((r) => within(r).queryByRole('checkbox')).map((r) => r.textContent!.match(/Task (t\d)/)![1])).toEqual(tickable);
  for (const name of ['Complete offboarding', 'Cancel case', 'Mark All Complete']) expect(within(detail).queryByRole('button', { name })).toBeNull();
});

it('a type filter that matches nothing says so', async () => {
  const { user } = show(HR);
  await screen.findByRole('complementary', { name: 'Mona Manager' });
  await user.selectOptions(screen.getByLabelText('Filter by type'), 'retirement');
  expect(await screen.findByText('No offboarding cases match your filters.')).toBeTruthy();
  expect(screen.getByText('No case selected')).toBeTruthy();
});

it('"Start Offboarding" is HR’s: it opens the initiate dialog', async () => {
  const { user } = show(HR);
  await user.click(await screen.findByRole('button', { name: 'Start Offboarding' }));
  expect(await screen.findByRole('dialog', { name: 'Initiate offboarding' })).toBeTruthy();
});

it('a viewer without the manage right is not offered "Start Offboarding"', async () => {
  show(person('other', ['hrms.offboarding.view']));
  await screen.findByRole('complementary', { name: 'Mona Manager' });
  expect(screen.queryByRole('button', { name: 'Start Offboarding' })).toBeNull();
});
