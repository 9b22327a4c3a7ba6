import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeRoutes, resetFakes } from '../../../app/testing';
import { ShiftsPage } from './shifts_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const person = (permissions: string[]): PermissionUser => ({ id: 'u1', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'HR', roleCategory: 'managerial' });
const MANAGER = ['hrms.shift.view', 'hrms.shift.manage', 'hrms.employee.view'];

const NIGHT = {
  id: 's1', name: 'Night', code: 'N', startTime: '22:00', endTime: '06:00', breakMinutes: 60, graceMinutes: 10, isActive: true,
  assignments: [{ id: 'a1', shiftId: 's1', employeeId: 'e1', employee: { firstName: 'Asha', lastName: 'Rao' }, effectiveFrom: '2026-12-18', effectiveTo: null }],
};
const GENERAL = { id: 's2', name: 'General', code: 'G', startTime: '09:30', endTime: '18:00', breakMinutes: 60, graceMinutes: 15, weeklyOff: [0], isActive: true, assignments: [] };
const OLD = { id: 's3', name: 'Old', code: 'O', startTime: '08:00', endTime: '16:00', weeklyOff: [0, 6], isActive: false, assignments: [] };

beforeEach(() => {
  resetFakes();
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 11, 17, 12, 0, 0));
  setActiveOrganisation(ORG);
});
afterEach(() => {
  setActiveOrganisation(null);
  vi.useRealTimers();
});

function show(permissions = MANAGER) {
  const server = installFakeRoutes({
    'GET /hrms/shifts': answer(200, [NIGHT, GENERAL, OLD]),
    'GET /hrms/shifts/s1': answer(200, NIGHT),
    'GET /hrms/shifts/s2': answer(200, GENERAL),
    'GET /hrms/shifts/s3': answer(200, OLD),
    'GET /hrms/employees': answer(200, [{ id: 'e1', firstName: 'Asha', lastName: 'Rao', departmentName: 'Engineering' }]),
    'PATCH /hrms/shifts/s2': answer(200, GENERAL),
    'DELETE /hrms/shifts/s2': answer(200, {}),
    'DELETE /hrms/shifts/s3': answer(200, {}),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={person(permissions)}>{children}</PermissionProvider></QueryClientProvider>
  );
  render(<ShiftsPage />, { wrapper });
  return { server, user: userEvent.setup() };
}
const names = () => screen.getAllByTestId('shift-row').map((r) => r.children[1]?.textContent);

it('filters by status and weekly off, and shows the first listed shift in detail', async () => {
  const { user } = show();
  await screen.findAllByTestId('shift-row');
  expect(names()).toEqual(['Night', 'General', 'Old']);
  await user.selectOptions(screen.getByLabelText('Status'), 'inactive');
  expect(names()).toEqual(['Old']);
  await user.selectOptions(screen.getByLabelText('Status'), 'all');
  expect([...(screen.getByLabelText('Weekly off') as HTMLSelectElement).options].map((o) => o.text)).toEqual(['All Weekly Offs', 'Sun', 'Sun, Sat']);
  await user.selectOptions(screen.getByLabelText('Weekly off'), 'Sun, Sat');
  expect(names()).toEqual(['Night', 'Old']);
  const details = await screen.findByTestId('shift-details');
  expect(details.textContent).toContain('Work Hours7h (10:00 PM – 06:00 AM)');
  expect(details.textContent).toContain('Weekly OffSunday, Saturday');
  expect(within(details).getByText('7h work time (including 60m break)')).toBeTruthy();
});

it('a clicked row opens its assignments and week', async () => {
  const { user } = show();
  await screen.findAllByTestId('shift-row');
  await user.click(screen.getAllByTestId('shift-row')[1]!);
  await user.click(screen.getByRole('tab', { name: 'Assignments (0)' }));
  expect(screen.getByText('No employees assigned to this shift.')).toBeTruthy();
  await user.click(screen.getAllByTestId('shift-row')[0]!);
  await user.click(await screen.findByRole('tab', { name: 'Assignments (1)' }));
  expect(screen.getByText('Engineering · 2026-12-18 → ongoing')).toBeTruthy();
  expect(screen.getAllByText('Upcoming').length).toBeGreaterThan(0);
  await user.click(screen.getByRole('tab', { name: 'Schedule Preview' }));
  expect(screen.getByRole('tabpanel').textContent).toContain('Saturday' + 'Weekly Off');
});

it('edits a shift with its values filled in and sends the body', async () => {
  const { user, server } = show();
  await screen.findAllByTestId('shift-row');
  await user.click(within(screen.getAllByTestId('shift-row')[1]!).getByRole('button', { name: 'Edit shift' }));
  const dialog = await screen.findByRole('dialog', { name: 'Edit shift' });
  const nameField = within(dialog).getByPlaceholderText('General shift') as HTMLInputElement;
  expect(nameField.value).toBe('General');
  await user.clear(nameField);
  await user.type(nameField, '  Day  ');
  await user.click(within(dialog).getByRole('button', { name: 'Sat' }));
  await user.click(within(dialog).getByRole('button', { name: 'Save' }));
  await vi.waitFor(() => expect(server.to('PATCH /hrms/shifts/s2')[0]?.body).toEqual({ name: 'Day', code: 'G', startTime: '09:30', endTime: '18:00', graceMinutes: 15, breakMinutes: 60, weeklyOff: [0, 6] }));
});

it('deletes the selected shifts one by one after the question, then clears the selection', async () => {
  const { user, server } = show();
  await screen.findAllByTestId('shift-row');
  await user.click(screen.getByLabelText('Select General'));
  await user.click(screen.getByLabelText('Select Old'));
  const bar = screen.getByTestId('bulk-bar');
  expect(bar.textContent).toContain('2 selected');
  await user.click(within(bar).getByRole('button', { name: 'Delete selected' }));
  const question = await screen.findByTestId('confirm-dialog');
  expect(within(question).getByText('Delete 2 shifts?')).toBeTruthy();
  await user.click(within(question).getByRole('button', { name: 'Delete' }));
  await vi.waitFor(() => expect([server.to('DELETE /hrms/shifts/s2').length, server.to('DELETE /hrms/shifts/s3').length]).toEqual([1, 1]));
  await vi.waitFor(() => expect(screen.queryByTestId('bulk-bar')).toBeNull());
});

it('a viewer sees details but no changes', async () => {
  show(['hrms.shift.view']);
  await screen.findAllByTestId('shift-row');
  expect(screen.queryByRole('button', { name: 'Edit shift' })).toBeNull();
  expect(screen.queryByRole('button', { name: 'Edit' })).toBeNull();
  expect(screen.getAllByRole('button', { name: 'View details' })).toHaveLength(3);
});
