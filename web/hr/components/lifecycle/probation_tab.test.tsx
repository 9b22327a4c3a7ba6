import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { addDays, today } from '@zentrova-one/kit';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../../app/testing';
import type { ProbationRecord } from '../../types';
import { ProbationTab } from './probation_tab';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const due = (n: number) => `${addDays(today(), n)}T00:00:00.000Z`;

// Mike's period has two past-due open reviews, one completed and the final one still ahead.
const RECORDS: ProbationRecord[] = [
  {
    id: 'p1', employeeId: 'e1', employee: { firstName: 'Mike', lastName: 'Member' }, startDate: addDays(today(), -70), endDate: addDays(today(), 20), durationDays: 90, status: 'active',
    reviews: [
      { id: 'r0', kind: 'Kick-off', dueAt: due(-60), completedAt: `${addDays(today(), -58)}T09:00:00Z`, rating: 4, recommendation: 'On track' },
      { id: 'r1', kind: '30-day', dueAt: due(-40), completedAt: null },
      { id: 'r2', kind: '60-day', dueAt: due(-10), completedAt: null },
      { id: 'r3', kind: 'Final', dueAt: due(20), completedAt: null },
    ],
  },
  { id: 'p2', employeeId: 'e2', employee: null, startDate: '2026-01-01', endDate: '2026-03-31', durationDays: 90, status: 'confirmed', reviews: [{ id: 'r9', kind: 'Final', dueAt: '2026-03-31T00:00:00.000Z', completedAt: null }] },
];

const person = (permissions: string[]): PermissionUser => ({ id: 'u', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'X', roleCategory: 'member' });
const HR = person(['hrms.probation.view', 'hrms.probation.manage', 'hrms.employee.view']);
const REVIEWER = person(['hrms.access']);

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function show(user: PermissionUser, decision = answer(200, {})) {
  const server = installFakeRoutes({
    'GET /hrms/probation': answer(200, RECORDS),
    'GET /hrms/employees': answer(200, [{ id: 'e1', firstName: 'Mike', lastName: 'Member', status: 'active' }, { id: 'e3', firstName: 'Gone', lastName: 'Person', status: 'terminated' }]),
    'POST /hrms/probation/p1/reviews/r1/complete': answer(200, {}),
    'POST /hrms/probation/p1/decision': decision,
    'POST /hrms/probation': answer(201, {}),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={user}>{children}</PermissionProvider></QueryClientProvider>
  );
  render(<ProbationTab />, { wrapper });
  return { server, user: userEvent.setup() };
}

async function openRecord(user: ReturnType<typeof userEvent.setup>, name: string) {
  await user.click(await screen.findByText(name));
  return screen.findByRole('complementary', { name });
}

it('lists the records with their overdue reviews; a reviewer completes a review with its rating as a number', async () => {
  const { server, user } = show(REVIEWER);
  expect(await screen.findByText('Probation (2)')).toBeTruthy();
  const row = screen.getByText('Mike Member').closest('tr')!;
  expect(within(row).getByText('2 overdue')).toBeTruthy();
  expect(within(screen.getByText('e2').closest('tr')!).queryByText(/overdue/)).toBeNull();
  const panel = await openRecord(user, 'Mike Member');
  expect(within(panel).getByText(/^Kick-off review$/)).toBeTruthy();
  expect(within(panel).getByText(/· 4\/5 · On track$/)).toBeTruthy();
  expect(within(panel).queryByRole('button', { name: 'Record decision' })).toBeNull();
  expect(screen.queryByRole('button', { name: 'Start probation' })).toBeNull();
  await user.type(within(panel).getByLabelText('Rating, 30-day review'), '4');
  await user.type(within(panel).getByLabelText('Comments, 30-day review'), 'Settling in');
  await user.click(within(within(panel).getAllByTestId('probation-review')[1]!).getByRole('button', { name: 'Complete' }));
  await waitFor(() => expect(server.to('POST /hrms/probation/p1/reviews/r1/complete')).toHaveLength(1));
  expect(server.to('POST /hrms/probation/p1/reviews/r1/complete')[0]!.body).toEqual({ rating: 4, comments: 'Settling in' });
});

it('a confirmed record offers no decision and no review inputs, even to HR', async () => {
  const { user } = show(HR);
  const panel = await openRecord(user, 'e2');
  expect(within(panel).queryByRole('button', { name: 'Record decision' })).toBeNull();
  expect(within(panel).queryByRole('button', { name: 'Complete' })).toBeNull();
  expect(within(panel).queryByRole('spinbutton')).toBeNull();
});

it('an extension with the days cleared sends 30 days, and closes the dialog', async () => {
  const { server, user } = show(HR);
  const panel = await openRecord(user, 'Mike Member');
  await user.click(within(panel).getByRole('button', { name: 'Record decision' }));
  const dialog = await screen.findByRole('dialog');
  expect(within(dialog).getByText("Close Mike Member's probation period.")).toBeTruthy();
  await user.selectOptions(within(dialog).getByLabelText('Decision'), 'extended');
  await user.clear(within(dialog).getByLabelText('Extension (days)'));
  await user.click(within(dialog).getByRole('button', { name: 'Record decision' }));
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  expect(server.to('POST /hrms/probation/p1/decision')[0]!.body).toEqual({ decision: 'extended', extensionDays: 30 });
});

it('a refused decision keeps the dialog open with the reason', async () => {
  const { user } = show(HR, answer(409, { message: 'Cannot decide a probation when it is confirmed', code: 'INVALID_TRANSITION' }));
  const panel = await openRecord(user, 'Mike Member');
  await user.click(within(panel).getByRole('button', { name: 'Record decision' }));
  const dialog = await screen.findByRole('dialog');
  await user.click(within(dialog).getByRole('button', { name: 'Record decision' }));
  expect(await within(dialog).findByRole('alert')).toBeTruthy();
  expect(screen.getByRole('dialog')).toBeTruthy();
});

it('HR starts a probation: Start waits for an employee, and terminated employees are not offered', async () => {
  const { server, user } = show(HR);
  await user.click(await screen.findByRole('button', { name: 'Start probation' }));
  const dialog = await screen.findByRole('dialog');
  const start = within(dialog).getByRole('button', { name: 'Start' }) as HTMLButtonElement;
  expect(start.disabled).toBe(true);
  await waitFor(() => expect(within(within(dialog).getByLabelText('Employee *')).getAllByRole('option').map((o) => o.textContent)).toEqual(['Select…', 'Mike Member']));
  await user.selectOptions(within(dialog).getByLabelText('Employee *'), 'e1');
  await user.clear(within(dialog).getByLabelText('Duration (days)'));
  await user.type(within(dialog).getByLabelText('Duration (days)'), '60');
  await user.click(start);
  await waitFor(() => expect(server.to('POST /hrms/probation')).toHaveLength(1));
  expect(server.to('POST /hrms/probation')[0]!.body).toEqual({ employeeId: 'e1', durationDays: 60 });
});

it('the status filter is asked of the server', async () => {
  const { server, user } = show(HR);
  await screen.findByText('Probation (2)');
  await user.selectOptions(screen.getByLabelText('Status'), 'extended');
  await waitFor(() => expect(server.sent.some((s) => s.path === '/hrms/probation?status=extended')).toBe(true));
});
