import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { addDays, today } from '@zentrova-one/kit';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../../app/testing';
import type { OnboardingInstance } from '../../types';
import { OnboardingPage } from './onboarding_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const day = (n: number) => addDays(today(), n);
const task = (id: string, category: string | null, status = 'pending', dueDate = day(1)) => ({ id, title: `Task ${id}`, category, status, dueDate, completedAt: status === 'completed' ? `${day(-1)}T09:00:00Z` : null });

const INSTANCES: OnboardingInstance[] = [
  {
    id: 'asha', status: 'in_progress', startDate: day(-2), employeeId: 'e1', employee: { firstName: 'Asha', lastName: 'Rao', workEmail: 'asha@acme.test' }, sourceType: 'manual',
    tasks: [task('a1', 'Paperwork', 'completed'), task('a2', 'IT'), task('a3', 'IT', 'pending', day(-1)), task('a4', 'Team')],
  },
  { id: 'ravi', status: 'pending', startDate: day(3), candidateName: 'Ravi Iyer', candidateEmail: 'ravi@example.test', sourceType: 'interview', tasks: [task('r1', null)] },
  { id: 'gone', status: 'cancelled', startDate: day(-9), candidateName: 'Gone Person', tasks: [] },
];
const EMPLOYEE = { id: 'e1', firstName: 'Asha', lastName: 'Rao', workEmail: 'asha@acme.test', designation: { title: 'Engineer' }, department: { name: 'Engineering' }, employeeNumber: 'EMP-7' };

const person = (permissions: string[]): PermissionUser => ({ id: 'u1', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'HR', roleCategory: 'member' });
const HR = person(['hrms.onboarding.view', 'hrms.onboarding.manage', 'hrms.employee.view']);

let toasts = recordToasts();
beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation(ORG);
  toasts.stop();
  toasts = recordToasts();
});
afterEach(() => setActiveOrganisation(null));

function show(user: PermissionUser, list = answer(200, INSTANCES)) {
  const server = installFakeRoutes({
    'GET /hrms/onboarding': list,
    'GET /hrms/employees': answer(200, [EMPLOYEE]),
    'GET /hrms/employees/e1': answer(200, EMPLOYEE),
    'POST /hrms/onboarding/asha/tasks/a2/complete': answer(200, {}),
    'POST /hrms/onboarding/asha/tasks/a3/complete': answer(200, {}),
    'POST /hrms/onboarding/asha/tasks/a4/complete': answer(200, {}),
    'POST /hrms/onboarding/asha/welcome-email': answer(200, { emails: ['asha@acme.test', 'asha.home@example.test'] }),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={user}>{children}</PermissionProvider></QueryClientProvider>
  );
  render(<OnboardingPage />, { wrapper });
  return { server, user: userEvent.setup() };
}

it('shows the counters and the in-progress list with its first instance open, and leaves cancelled instances out', async () => {
  show(HR);
  const detail = await screen.findByRole('complementary', { name: 'Asha Rao' });
  expect(within(screen.getByRole('group', { name: 'In Progress' })).getByText('1')).toBeTruthy();
  expect(within(screen.getByRole('group', { name: 'Scheduled' })).getByText('1')).toBeTruthy();
  expect(within(screen.getByRole('group', { name: 'Overdue' })).getByText('1')).toBeTruthy();
  expect(screen.getAllByRole('tab').map((t) => t.textContent).slice(0, 3)).toEqual(['In Progress (1)', 'Scheduled (1)', 'Completed (0)']);
  expect(screen.queryByText('Gone Person')).toBeNull();
  expect(await within(detail).findByText('Engineer • Engineering • EMP-7')).toBeTruthy();
  expect(within(detail).getByText('Start date passed')).toBeTruthy();
  // Paperwork is done, so IT is the current step.
  expect(within(detail).getByRole('list', { name: 'Onboarding steps' }).querySelector('[aria-current="step"]')?.textContent).toBe('IT');
  expect(within(detail).getByText('1 of 4 completed')).toBeTruthy();
  const statuses = within(detail).getAllByTestId('onboarding-task').map((row) => row.children[3]!.textContent);
  expect(statuses).toEqual(['Completed', 'Pending', 'In Progress', 'Pending']);
});

it('a manager ticks one task, and "Mark All Complete" sends one request per open task', async () => {
  const { server, user } = show(HR);
  const detail = await screen.findByRole('complementary', { name: 'Asha Rao' });
  await user.click(within(detail).getByLabelText('Complete Task a2'));
  await waitFor(() => expect(server.to('POST /hrms/onboarding/asha/tasks/a2/complete')).toHaveLength(1));
  await user.click(within(detail).getByRole('button', { name: 'Mark All Complete' }));
  await waitFor(() => expect(server.to('POST /hrms/onboarding/asha/tasks/a4/complete')).toHaveLength(1));
  expect(server.to('POST /hrms/onboarding/asha/tasks/a2/complete')).toHaveLength(2);
  expect(server.to('POST /hrms/onboarding/asha/tasks/a3/complete')).toHaveLength(1);
});

it('the welcome e-mail names every address it was written to', async () => {
  const { user } = show(HR);
  const card = await screen.findByRole('region', { name: 'Send Welcome Email' });
  expect(within(card).getByText('Send a personalized welcome email to Asha Rao.')).toBeTruthy();
  await user.click(within(card).getByRole('button', { name: /Send Now/ }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Welcome email sent to asha@acme.test & asha.home@example.test']));
});

it('a viewer reads the checklist but ticks, marks and sends nothing', async () => {
  show(person(['hrms.onboarding.view']));
  const detail = await screen.findByRole('complementary', { name: 'Asha Rao' });
  expect(within(detail).queryByRole('checkbox')).toBeNull();
  expect(within(detail).queryByRole('button', { name: 'Mark All Complete' })).toBeNull();
  expect((screen.getByRole('button', { name: /Send Now/ }) as HTMLButtonElement).disabled).toBe(true);
});

it('the Scheduled tab lists the candidate, whose uncategorised checklist shows Checklist then Completion', async () => {
  const { user } = show(HR);
  await screen.findByRole('complementary', { name: 'Asha Rao' });
  await user.click(screen.getByRole('tab', { name: 'Scheduled (1)' }));
  const detail = await screen.findByRole('complementary', { name: 'Ravi Iyer' });
  expect(within(detail).getByText('3 days left')).toBeTruthy();
  expect(within(within(detail).getByRole('list', { name: 'Onboarding steps' })).getAllByRole('listitem').map((li) => li.textContent)).toEqual(['Checklist', 'Completion']);
  await user.type(screen.getByLabelText('Search employee'), 'nobody');
  expect(await screen.findByText('Nothing matches this tab.')).toBeTruthy();
  expect(screen.getByText('No onboarding selected')).toBeTruthy();
});

it('a failed list keeps the title and offers a retry', async () => {
  show(HR, answer(500, { message: 'Database unavailable' }));
  expect(await screen.findByRole('button', { name: /retry/i })).toBeTruthy();
  expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Employee Onboarding');
});

it('a member without the view right is told why', () => {
  show(person(['hrms.access']));
  expect(screen.getByText("You don't have access to onboarding")).toBeTruthy();
});
