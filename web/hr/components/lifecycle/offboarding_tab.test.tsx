import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { useAppStore } from '../../../app/navigation';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../../app/testing';
import type { OffboardingCase } from '../../types';
import { noticeEndDate } from '../../lib/lifecycle/offboarding';
import { OffboardingTab } from './offboarding_tab';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';

const OPEN: OffboardingCase = {
  id: 'c1', status: 'in_progress', type: 'resignation', reason: 'Relocating', lastWorkingDate: '2099-02-01', employee: { id: 'e1', firstName: 'Mona', lastName: 'Manager' },
  tasks: [
    { id: 't1', title: 'Return laptop', category: 'assets', status: 'completed', completedAt: '2099-01-10T09:00:00Z' },
    { id: 't2', title: 'Revoke access', category: 'access', status: 'pending' },
    { id: 't3', title: 'Say goodbye', category: null, status: 'pending' },
  ],
};
const CLOSED: OffboardingCase = { id: 'c2', status: 'completed', type: 'contract_end', lastWorkingDate: '2098-12-01', employee: { id: 'e2', firstName: 'Former', lastName: 'Colleague' }, tasks: [] };
const EMPLOYEES = [
  { id: 'e1', firstName: 'Mona', lastName: 'Manager', status: 'active' },
  { id: 'e2', firstName: 'Former', lastName: 'Colleague', status: 'terminated' },
  { id: 'e3', firstName: 'Mike', lastName: 'Member', status: 'active' },
];

const person = (permissions: string[]): PermissionUser => ({ id: 'u', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'X', roleCategory: 'member' });
const HR = person(['hrms.offboarding.view', 'hrms.offboarding.manage', 'hrms.employee.view']);
const EMPLOYEE = person(['hrms.access', 'hrms.offboarding.view']);

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function show(user: PermissionUser, cases: OffboardingCase[], refuse = false) {
  const refused = answer(409, { message: 'This employee already has an open offboarding case', code: 'OFFBOARDING_OPEN' });
  const server = installFakeRoutes({
    'GET /hrms/offboarding': answer(200, cases),
    'GET /hrms/employees': answer(200, EMPLOYEES),
    'POST /hrms/offboarding': refuse ? refused : answer(201, {}),
    'POST /hrms/offboarding/resign': refuse ? refused : answer(201, {}),
    'POST /hrms/offboarding/c1/tasks/t2/complete': answer(200, {}),
    'POST /hrms/offboarding/c1/complete': answer(200, {}),
    'PATCH /hrms/offboarding/c1/notice': answer(200, {}),
    'POST /hrms/offboarding/c1/exit-interview': answer(200, {}),
    'PATCH /hrms/offboarding/c1': answer(200, {}),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={user}>{children}</PermissionProvider></QueryClientProvider>
  );
  render(<OffboardingTab />, { wrapper });
  return { server, user: userEvent.setup() };
}

it('HR initiates for an employee without an open case; a typed last day survives a change of the notice', async () => {
  const { server, user } = show(HR, [OPEN, CLOSED]);
  await user.click(await screen.findByRole('button', { name: 'Initiate offboarding' }));
  const dialog = await screen.findByRole('dialog');
  const employee = within(dialog).getByLabelText('Employee *');
  await waitFor(() => expect(within(employee).getAllByRole('option').map((o) => o.textContent)).toEqual(['Select…', 'Mike Member']));
  expect((within(dialog).getByLabelText('Type') as HTMLSelectElement).value).toBe('resignation');
  const lastDay = within(dialog).getByLabelText('Last working date') as HTMLInputElement;
  expect(lastDay.value).toBe(noticeEndDate('30'));
  await user.clear(within(dialog).getByLabelText('Notice period (days)'));
  await user.type(within(dialog).getByLabelText('Notice period (days)'), '10');
  expect(lastDay.value).toBe(noticeEndDate('10'));
  await user.clear(lastDay);
  await user.type(lastDay, '2099-03-31');
  await user.type(within(dialog).getByLabelText('Notice period (days)'), '5');
  expect(lastDay.value).toBe('2099-03-31');
  const initiate = within(dialog).getByRole('button', { name: 'Initiate' }) as HTMLButtonElement;
  expect(initiate.disabled).toBe(true);
  await user.selectOptions(employee, 'e3');
  await user.selectOptions(within(dialog).getByLabelText('Type'), 'termination');
  await user.click(initiate);
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  expect(server.to('POST /hrms/offboarding')[0]!.body).toEqual({ employeeId: 'e3', type: 'termination', noticePeriodDays: 105, lastWorkingDate: '2099-03-31' });
});

it('a refused initiate keeps the dialog open with the server’s reason and the fields as typed; reopening starts afresh', async () => {
  const { user } = show(HR, [OPEN], true);
  await user.click(await screen.findByRole('button', { name: 'Initiate offboarding' }));
  let dialog = await screen.findByRole('dialog');
  await waitFor(() => expect(within(within(dialog).getByLabelText('Employee *')).getAllByRole('option')).toHaveLength(2));
  await user.selectOptions(within(dialog).getByLabelText('Employee *'), 'e3');
  await user.type(within(dialog).getByLabelText('Reason'), 'Restructuring');
  await user.click(within(dialog).getByRole('button', { name: 'Initiate' }));
  expect((await within(dialog).findByRole('alert')).textContent).toMatch(/open offboarding case/);
  expect((within(dialog).getByLabelText('Reason') as HTMLTextAreaElement).value).toBe('Restructuring');
  await user.click(within(dialog).getByRole('button', { name: 'Close' }));
  await user.click(screen.getByRole('button', { name: 'Initiate offboarding' }));
  dialog = await screen.findByRole('dialog');
  expect((within(dialog).getByLabelText('Reason') as HTMLTextAreaElement).value).toBe('');
  expect(within(dialog).queryByRole('alert')).toBeNull();
});

it.each<[string, PermissionUser, OffboardingCase[], boolean]>([
  ['an employee whose cases are all closed may resign', EMPLOYEE, [CLOSED], true],
  ['not while a listed case is open', EMPLOYEE, [OPEN, CLOSED], false],
  ['HR never sees the resignation button', HR, [], false],
])('%s', async (_name, who, cases, shown) => {
  show(who, cases);
  await screen.findByRole('heading', { name: 'Offboarding cases' });
  await waitFor(() => expect(screen.queryAllByText(/No offboarding cases|Former Colleague|Mona Manager/).length).toBeGreaterThan(0));
  expect(screen.queryByRole('button', { name: 'Submit resignation' }) !== null).toBe(shown);
});

it('an employee resigns with a reason and the notice; the date follows the notice days', async () => {
  const { server, user } = show(EMPLOYEE, []);
  await user.click(await screen.findByRole('button', { name: 'Submit resignation' }));
  const dialog = await screen.findByRole('dialog');
  expect(within(dialog).getByText('This starts your exit workflow and notifies your manager and HR.')).toBeTruthy();
  await user.type(within(dialog).getByPlaceholderText('Optional'), 'New chapter');
  await user.clear(within(dialog).getByLabelText('Notice period (days)'));
  await user.type(within(dialog).getByLabelText('Notice period (days)'), '14');
  await user.click(within(dialog).getByRole('button', { name: 'Submit resignation' }));
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  expect(server.to('POST /hrms/offboarding/resign')[0]!.body).toEqual({ reason: 'New chapter', noticePeriodDays: 14, lastWorkingDate: noticeEndDate('14') });
});

it('a case’s checklist reads by category; HR ticks a task and completes the case after confirming', async () => {
  const { server, user } = show(HR, [OPEN]);
  await user.click(await screen.findByText('Mona Manager'));
  const panel = await screen.findByRole('complementary', { name: 'Mona Manager' });
  expect(within(panel).getByText('Reason: Relocating')).toBeTruthy();
  expect(within(panel).getAllByRole('heading', { level: 3 }).map((h) => h.textContent)).toEqual(['assets', 'access', 'General']);
  expect(within(panel).getByRole('button', { name: 'Reopen Return laptop' })).toBeTruthy();
  await user.click(within(panel).getByRole('button', { name: 'Complete Revoke access' }));
  await waitFor(() => expect(server.to('POST /hrms/offboarding/c1/tasks/t2/complete')).toHaveLength(1));
  await user.click(within(panel).getByRole('button', { name: 'Complete offboarding' }));
  expect(await screen.findByText('Complete offboarding for Mona Manager? This terminates the employee.')).toBeTruthy();
  await user.click(screen.getByRole('button', { name: 'Confirm' }));
  await waitFor(() => expect(server.to('POST /hrms/offboarding/c1/complete')).toHaveLength(1));
});

it('a closed case offers no transitions and no task buttons', async () => {
  const { user } = show(HR, [{ ...CLOSED, tasks: [{ id: 'x', title: 'Return badge', category: 'assets', status: 'pending' }] }]);
  await user.click(await screen.findByText('Former Colleague'));
  const panel = await screen.findByRole('complementary', { name: 'Former Colleague' });
  expect(within(panel).queryByRole('button', { name: /Complete|Cancel case|Reopen/ })).toBeNull();
});

it('HR saves the notice, the exit interview (eligible by default) and the notes of an open case', async () => {
  const { server, user } = show(HR, [{ ...OPEN, noticePeriodDays: 30, exitInterviewNotes: 'Calm talk' }]);
  await user.click(await screen.findByText('Mona Manager'));
  const panel = await screen.findByRole('complementary', { name: 'Mona Manager' });
  await user.click(within(panel).getByRole('tab', { name: 'Notice' }));
  await user.click(within(panel).getByLabelText('Notice waived'));
  await user.type(within(panel).getByLabelText('Buyout amount'), '15000');
  await user.click(within(panel).getByRole('button', { name: 'Save notice' }));
  await waitFor(() => expect(server.to('PATCH /hrms/offboarding/c1/notice')).toHaveLength(1));
  expect(server.to('PATCH /hrms/offboarding/c1/notice')[0]!.body).toEqual({ noticePeriodDays: 30, noticeWaived: true, noticeBuyout: 15000, lastWorkingDate: '2099-02-01' });

  await user.click(within(panel).getByRole('tab', { name: 'Exit interview' }));
  expect(within(panel).getByText('Not scheduled')).toBeTruthy();
  expect((within(panel).getByLabelText('Eligible for rehire') as HTMLInputElement).checked).toBe(true);
  await user.type(within(panel).getByLabelText('Rating (1–5)'), '2');
  await user.selectOptions(within(panel).getByLabelText('Reason category'), 'management');
  await user.click(within(panel).getByRole('button', { name: 'Save' }));
  await user.click(within(panel).getByRole('button', { name: 'Mark done' }));
  await waitFor(() => expect(server.to('POST /hrms/offboarding/c1/exit-interview')).toHaveLength(2));
  expect(server.to('POST /hrms/offboarding/c1/exit-interview').map((r) => r.body)).toEqual([{ rating: 2, reasonCategory: 'management', rehireEligible: true }, { completed: true }]);

  await user.click(within(panel).getByRole('tab', { name: 'Notes' }));
  await user.clear(within(panel).getByLabelText('Exit interview notes'));
  await user.type(within(panel).getByLabelText('Settlement notes'), 'Pay leave balance');
  await user.click(within(panel).getByRole('button', { name: 'Save notes' }));
  await waitFor(() => expect(server.to('PATCH /hrms/offboarding/c1')).toHaveLength(1));
  expect(server.to('PATCH /hrms/offboarding/c1')[0]!.body).toEqual({ exitInterviewNotes: null, settlementNotes: 'Pay leave balance' });
});

it('a closed case’s notice, interview and notes read only', async () => {
  const { user } = show(HR, [CLOSED]);
  await user.click(await screen.findByText('Former Colleague'));
  const panel = await screen.findByRole('complementary', { name: 'Former Colleague' });
  for (const [tab, button] of [['Notice', 'Save notice'], ['Exit interview', 'Mark done'], ['Notes', 'Save notes']]) {
    await user.click(within(panel).getByRole('tab', { name: tab }));
    expect(within(panel).queryByRole('button', { name: button })).toBeNull();
    const inputs = [...within(panel).getByRole('tabpanel').querySelectorAll('input, textarea, select')];
    expect(inputs.length).toBeGreaterThan(0);
    expect(inputs.every((t) => (t as HTMLInputElement).disabled)).toBe(true);
  }
});

describe('arriving with an employee', () => {
  afterEach(() => useAppStore.setState({ activeEmployeeId: null }));

  it('HR gets the initiate dialog once, with that employee chosen and the type Termination; the id is cleared', async () => {
    useAppStore.setState({ activeEmployeeId: 'e3' });
    show(HR, [OPEN]);
    const dialog = await screen.findByRole('dialog', { name: 'Initiate offboarding' });
    await waitFor(() => expect((within(dialog).getByLabelText('Employee *') as HTMLSelectElement).value).toBe('e3'));
    expect((within(dialog).getByLabelText('Type') as HTMLSelectElement).value).toBe('termination');
    expect(useAppStore.getState()).toMatchObject({ activeEmployeeId: null, activeView: 'hrms', hrmsTab: 'offboarding' });
  });

  it('a member without the manage right gets no dialog', async () => {
    useAppStore.setState({ activeEmployeeId: 'e3' });
    show(EMPLOYEE, [OPEN]);
    await screen.findByText('Mona Manager');
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
