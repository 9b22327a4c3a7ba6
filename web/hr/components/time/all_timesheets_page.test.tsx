import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeRoutes, installFakeShell, removeFakeShell, resetFakes } from '../../../app/testing';
import { AllTimesheetsPage } from './all_timesheets_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const hr = (permissions: string[]): PermissionUser => ({ id: 'u1', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'HR', roleCategory: 'managerial' });
const MANAGER = hr(['hrms.attendance.view', 'hrms.attendance.approve', 'hrms.timesheet.manage']);

const EMPLOYEES = [
  { id: 'e1', firstName: 'Asha', lastName: 'Rao', departmentId: 'd1', departmentName: 'Engineering', designation: { title: 'Engineer' } },
  { id: 'e2', firstName: 'Ravi', lastName: 'Nair', departmentId: 'd2', departmentName: 'Sales' },
];
const RECORDS = [
  { id: 'a1', employeeId: 'e1', date: '2026-12-14', status: 'present', workMinutes: 300, checkInAt: '2026-12-14T09:00:00', checkOutAt: '2026-12-14T14:00:00' },
  { id: 'a2', employeeId: 'e1', date: '2026-12-15', status: 'present', workMinutes: 540 },
  { id: 'a3', employeeId: 'e1', date: '2026-12-16', status: 'late', workedMinutes: 510, checkInAt: '2026-12-16T09:45:00', checkOutAt: '2026-12-16T18:15:00', createdAt: '2026-12-16T09:45:00' },
];
const LEAVE = [
  { id: 'l1', employeeId: 'e2', startDate: '2026-12-09', endDate: '2026-12-10', status: 'approved', leaveTypeName: 'Sick' },
  { id: 'l2', employeeId: 'e2', startDate: '2026-12-11', endDate: '2026-12-11', status: 'pending' },
];
const UNLOCK = { id: 'u9', employee: { firstName: 'Ravi', lastName: 'Nair' }, fromDate: '2026-12-01', toDate: '2026-12-03', reason: 'Travel', status: 'pending', createdAt: '2026-12-15T10:00:00Z' };
const CORRECTION = { id: 'c9', employeeName: 'Asha Rao', date: '2026-12-14', requestedCheckInAt: '2026-12-14T09:00:00', requestedCheckOutAt: '2026-12-14T18:00:00', reason: 'Forgot', status: 'pending' };

beforeEach(() => {
  resetFakes();
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 11, 17, 12, 0, 0));
  setActiveOrganisation(ORG);
});
afterEach(() => {
  setActiveOrganisation(null);
  removeFakeShell();
  vi.useRealTimers();
});

function show(person = MANAGER, routes: Record<string, ReturnType<typeof answer>> = {}) {
  const server = installFakeRoutes({
    'GET /hrms/employees': answer(200, EMPLOYEES),
    'GET /hrms/departments': answer(200, [{ id: 'd1', name: 'Engineering' }, { id: 'd2', name: 'Sales' }]),
    'GET /hrms/attendance': answer(200, RECORDS),
    'GET /hrms/leave/requests': answer(200, LEAVE),
    'GET /hrms/holidays': answer(200, [{ id: 'h1', name: 'Founders Day', date: '2026-12-01' }]),
    'GET /hrms/attendance/corrections': answer(200, [CORRECTION]),
    'GET /hrms/timesheets/access-requests': answer(200, [UNLOCK]),
    'POST /hrms/timesheets/access-requests/u9/review': answer(200, { ...UNLOCK, status: 'approved' }),
    'POST /hrms/attendance/corrections/c9/approve': answer(200, { ...CORRECTION, status: 'approved' }),
    ...routes,
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={person}>{children}</PermissionProvider></QueryClientProvider>
  );
  render(<AllTimesheetsPage />, { wrapper });
  return { server, user: userEvent.setup() };
}

const tile = (label: string) => screen.getByRole('group', { name: label }).textContent;
const cell = (name: string, day: string) => screen.getByRole('button', { name: new RegExp(`^${name}, ${day}:`) });

it('lays out the month: cells by kind, row totals and the tiles over the period', async () => {
  const { server } = show();
  await screen.findAllByTestId('grid-row');
  expect(screen.getByTestId('period-label').textContent).toBe('December 2026');
  expect(server.to('GET /hrms/attendance')[0]?.path).toBe('/hrms/attendance?from=2026-12-01&to=2026-12-31');
  const kinds = (name: string, days: string[]) => days.map((d) => [cell(name, d).dataset.kind, cell(name, d).textContent]);
  expect(kinds('Asha Rao', ['2026-12-14', '2026-12-15', '2026-12-16', '2026-12-12', '2026-12-17', '2026-12-18', '2026-12-01'])).toEqual([
    ['halfday', '5h'], ['overtime', '9h'], ['work', '8.5h'], ['off', '–'], ['notlogged', '·'], ['future', '–'], ['holiday', 'H'],
  ]);
  expect(kinds('Ravi Nair', ['2026-12-09', '2026-12-11'])).toEqual([['leave', 'L'], ['notlogged', '·']]);
  expect(cell('Ravi Nair', '2026-12-09').title).toBe('Sick');
  expect(screen.getAllByTestId('row-total').map((t) => t.textContent)).toEqual(['22.5h', '0h']);
  expect(screen.getByRole('columnheader', { name: 'Thu 17' }).dataset.today).toBe('true');
  expect(tile('Total Hours')).toContain('23hin December 2026');
  expect(tile('Overtime Hours')).toContain('1.5hbeyond 8h/day');
  expect(tile('Active Employees')).toContain('1of 2 in filter');
  expect(tile('Leave Days')).toContain('2approved, in period');
  expect(tile('Pending Approval')).toContain('2corrections & access requests');
  expect(screen.getByRole('tab', { name: 'Approvals (2)' })).toBeTruthy();
});

it('filters by name or department, and says when nobody matches', async () => {
  const { user } = show();
  await screen.findAllByTestId('grid-row');
  await user.type(screen.getByLabelText('Search employee'), 'sales');
  expect(screen.getAllByTestId('grid-row').map((r) => r.firstChild?.textContent)).toEqual(['Ravi Nair']);
  expect(tile('Active Employees')).toContain('0of 1 in filter');
  await user.clear(screen.getByLabelText('Search employee'));
  await user.selectOptions(screen.getByLabelText('Department'), 'd1');
  expect(screen.getAllByTestId('grid-row').map((r) => r.firstChild?.textContent)).toEqual(['Asha Rao']);
  await user.type(screen.getByLabelText('Search employee'), 'zz');
  expect(screen.getByText('No employees match the current filters.')).toBeTruthy();
});

it('a selected cell opens the day and the summary; stepping stays within the period', async () => {
  const { user } = show();
  await screen.findAllByTestId('grid-row');
  expect(screen.getByText('Select a day cell')).toBeTruthy();
  await user.click(cell('Asha Rao', '2026-12-16'));
  const panel = screen.getByRole('region', { name: 'Day details' });
  const day = within(panel).getByTestId('day-view');
  expect(within(day).getByText('Wed, 16 Dec 2026')).toBeTruthy();
  expect(within(day).getAllByText('08h 30m')).toHaveLength(2);
  expect(within(day).getByText('09:45')).toBeTruthy();
  expect(within(day).getByText('late')).toBeTruthy();
  expect(within(day).getByText('Attendance recorded')).toBeTruthy();
  expect(within(panel).getByText('Engineer')).toBeTruthy();
  await user.click(within(day).getByRole('button', { name: 'Previous day' }));
  await user.click(within(panel).getByRole('button', { name: 'Previous day' }));
  expect(within(panel).getByText('Mon, 14 Dec 2026')).toBeTruthy();
  await user.click(within(panel).getByRole('tab', { name: 'Summary' }));
  const summary = within(panel).getByRole('tabpanel').textContent;
  expect(summary).toBe('Hours in period22.5hDays logged3Avg. per logged day7.5hLeave days in period0');

  await user.click(cell('Ravi Nair', '2026-12-10'));
  await user.click(within(panel).getByRole('tab', { name: 'Day View' }));
  expect(within(panel).getByText('On leave — Sick')).toBeTruthy();
  await user.click(cell('Ravi Nair', '2026-12-01'));
  expect(within(panel).getByText('Holiday — Founders Day')).toBeTruthy();
  expect(within(panel).getByRole('button', { name: 'Previous day' }).hasAttribute('disabled')).toBe(true);
  await user.click(cell('Ravi Nair', '2026-12-02'));
  expect(within(panel).getByText('No timesheet entries for this day.')).toBeTruthy();
});

it('moves by weeks and months, clearing the selection', async () => {
  const { user, server } = show();
  await screen.findAllByTestId('grid-row');
  await user.click(cell('Asha Rao', '2026-12-16'));
  await user.click(screen.getByRole('button', { name: 'Previous month' }));
  expect(screen.getByTestId('period-label').textContent).toBe('November 2026');
  expect(screen.getByText('Select a day cell')).toBeTruthy();
  await user.click(screen.getByRole('button', { name: 'Today' }));
  await user.selectOptions(screen.getByLabelText('Period'), 'week');
  expect(screen.getByTestId('period-label').textContent).toBe('14 Dec – 20 Dec 2026');
  expect(tile('Total Hours')).toContain('in selected week');
  await user.click(screen.getByRole('button', { name: 'Previous week' }));
  expect(screen.getByTestId('period-label').textContent).toBe('07 Dec – 13 Dec 2026');
  await user.selectOptions(screen.getByLabelText('Period'), 'month');
  await user.click(screen.getByRole('button', { name: 'Next month' }));
  expect(screen.getByTestId('period-label').textContent).toBe('January 2027');
  await vi.waitFor(() => expect(server.to('GET /hrms/attendance').at(-1)?.path).toBe('/hrms/attendance?from=2027-01-01&to=2027-01-31'));
  await user.click(screen.getByRole('button', { name: 'Today' }));
  expect(screen.getByTestId('period-label').textContent).toBe('December 2026');
});

it('exports the shown employees with minutes per day, every field quoted', async () => {
  const shell = installFakeShell(() => '/tmp/out.csv');
  const { user } = show();
  await screen.findAllByTestId('grid-row');
  await user.selectOptions(screen.getByLabelText('Period'), 'week');
  await user.click(screen.getByRole('button', { name: /Export/ }));
  await vi.waitFor(() => expect(shell.calls.find((c) => c.command === 'save_blob')).toBeTruthy());
  const call = shell.calls.find((c) => c.command === 'save_blob')!;
  expect((call.options as { headers: Record<string, string> }).headers['x-file-name']).toBe('timesheets-2026-12-14-to-2026-12-20.csv');
  expect(new TextDecoder().decode(call.args as Uint8Array).split('\n')).toEqual([
    '"Employee","Department","2026-12-14","2026-12-15","2026-12-16","2026-12-17","2026-12-18","2026-12-19","2026-12-20","Total (min)"',
    '"Asha Rao","Engineering","300","540","510","0","0","0","0","1350"',
    '"Ravi Nair","Sales","0","0","0","0","0","0","0","0"',
  ]);
});

it('decides unlock requests and corrections, and shows a refused decision', async () => {
  const refused = answer(403, { message: 'You may not decide your own correction', code: 'FORBIDDEN' });
  const { user, server } = show(MANAGER, { 'POST /hrms/attendance/corrections/c9/approve': refused });
  await user.click(await screen.findByRole('tab', { name: 'Approvals (2)' }));
  const unlocks = await screen.findByTestId('unlock-requests');
  expect(within(unlocks).getByText('Ravi Nair')).toBeTruthy();
  expect(within(unlocks).getByText('2026-12-01 – 2026-12-03')).toBeTruthy();
  await user.click(within(unlocks).getByRole('button', { name: 'Approve' }));
  await vi.waitFor(() => expect(server.to('POST /hrms/timesheets/access-requests/u9/review')[0]?.body).toEqual({ action: 'approved' }));
  const corrections = screen.getByTestId('correction-requests');
  expect(within(corrections).getByText('09:00')).toBeTruthy();
  await user.click(within(corrections).getByRole('button', { name: 'Approve' }));
  expect(await screen.findByRole('alert')).toBeTruthy();
  expect(screen.getByRole('alert').textContent).toContain('You may not decide your own correction');
});

it('without the timesheet right, shows only corrections, undecidable without the approval right', async () => {
  const { server, user } = show(hr(['hrms.attendance.view']));
  await user.click(await screen.findByRole('tab', { name: 'Approvals (1)' }));
  expect(server.to('GET /hrms/timesheets/access-requests')).toEqual([]);
  expect(screen.queryByTestId('unlock-requests')).toBeNull();
  expect(within(screen.getByTestId('correction-requests')).queryByRole('button')).toBeNull();
});

it('with nothing pending, says so', async () => {
  const { user } = show(MANAGER, { 'GET /hrms/attendance/corrections': answer(200, []), 'GET /hrms/timesheets/access-requests': answer(200, []) });
  await screen.findAllByTestId('grid-row');
  await user.click(screen.getByRole('tab', { name: 'Approvals' }));
  expect(screen.getByText('No pending approvals')).toBeTruthy();
  expect(screen.getByText('Timesheet access and correction requests will appear here.')).toBeTruthy();
});
