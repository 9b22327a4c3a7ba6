import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeRoutes, resetFakes } from '../../../app/testing';
import { MyTimesheetPage } from './my_timesheet_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const person: PermissionUser = { id: 'u1', organisationId: ORG, permissions: ['collaboration.access', 'hrms.access'], dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member' };
const DESIGN = { projectId: 'proj-0000a1b2c3', project: { name: 'Apollo' }, taskId: 't1', task: { title: 'Design' }, label: null, billable: true };
const ENTRIES = [
  { id: 'e1', ...DESIGN, date: '2026-12-07', minutes: 30, createdAt: '2026-12-07T10:00:00Z', updatedAt: '2026-12-07T10:00:00Z' },
  { id: 'e2', ...DESIGN, date: '2026-12-07', minutes: 45, createdAt: '2026-12-07T11:00:00Z', updatedAt: '2026-12-07T11:00:00Z' },
];

beforeEach(() => {
  resetFakes();
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 11, 10, 12, 0, 0));
  setActiveOrganisation(ORG);
});
afterEach(() => {
  setActiveOrganisation(null);
  vi.useRealTimers();
});

function show(access: unknown, entries: unknown[] = [], create = answer(201, {})) {
  const server = installFakeRoutes({
    'GET /time-entries': answer(200, entries),
    'GET /hrms/timesheets/access-requests/mine': answer(200, access),
    'POST /hrms/timesheets/access-requests': answer(201, { id: 'r1', status: 'pending' }),
    'POST /time-entries': create,
    'GET /projects': answer(200, [{ id: 'proj-0000a1b2c3', name: 'Apollo' }]),
    'GET /projects/proj-0000a1b2c3/tasks': answer(200, [{ id: 't1', title: 'Design' }]),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={person}>{children}</PermissionProvider></QueryClientProvider>
  );
  render(<MyTimesheetPage />, { wrapper });
  return { server, user: userEvent.setup() };
}

it('a locked week asks HR to unlock the shown week', async () => {
  const { server, user } = show({ grants: [], requests: [{ id: 'old', fromDate: '2026-11-02', toDate: '2026-11-03', status: 'rejected' }] });
  expect(await screen.findByText('No time logged this week — entry is locked until HR approves access.')).toBeTruthy();
  await user.click(await screen.findByRole('button', { name: 'Request to Unlock' }));
  const dialog = await screen.findByRole('dialog', { name: 'Request to Unlock Time Entry' });
  expect((within(dialog).getByLabelText('From *') as HTMLInputElement).value).toBe('2026-12-07');
  expect((within(dialog).getByLabelText('To *') as HTMLInputElement).value).toBe('2026-12-13');
  await user.type(within(dialog).getByLabelText('Reason'), '  client visit ');
  await user.click(within(dialog).getByRole('button', { name: 'Send Request' }));
  await vi.waitFor(() => expect(server.to('POST /hrms/timesheets/access-requests')[0]?.body).toEqual({ fromDate: '2026-12-07', toDate: '2026-12-13', reason: 'client visit' }));
});

it('a pending request leaves the action waiting for HR', async () => {
  show({ grants: [], requests: [{ id: 'r', fromDate: '2026-12-07', toDate: '2026-12-13', status: 'pending' }] });
  const button = await screen.findByRole('button', { name: 'Unlock Requested' });
  expect((button as HTMLButtonElement).disabled).toBe(true);
  expect(button.parentElement?.getAttribute('title')).toBe('Requested 2026-12-07 – 2026-12-13 — awaiting HR approval');
});

it('logs time on a granted day, sums a cell, and shows the server’s refusal', async () => {
  const refusal = answer(403, { message: 'HR has not opened 2026-12-07 for logging — ask HR to unlock it.', code: 'TIME_ENTRY_LOCKED' });
  const { server, user } = show({ grants: [{ fromDate: '2026-12-07', toDate: '2026-12-09' }], requests: [] }, ENTRIES, refusal);
  const grid = await screen.findByRole('region', { name: 'Timesheet' });
  expect(within(grid).getByText('A1B2C3')).toBeTruthy();
  expect(within(grid).getByRole('button', { name: '1h 15m' })).toBeTruthy();

  await user.click(screen.getByRole('button', { name: /Add Entry/ }));
  const dialog = await screen.findByRole('dialog', { name: 'Add Time Entry' });
  expect((within(dialog).getByLabelText('Date *') as HTMLInputElement).value).toBe('2026-12-07');
  const save = within(dialog).getByRole('button', { name: 'Save Entry' }) as HTMLButtonElement;
  await user.type(within(dialog).getByLabelText('Label *'), ' Interviews ');
  await user.type(within(dialog).getByLabelText('Hours'), '2');
  await user.type(within(dialog).getByLabelText('Minutes'), '75');
  expect(save.disabled).toBe(false);
  await user.click(save);
  expect(await within(dialog).findByRole('alert')).toHaveProperty('textContent', expect.stringContaining('ask HR to unlock it'));
  expect(server.to('POST /time-entries')[0]?.body).toEqual({ label: 'Interviews', date: '2026-12-07', minutes: 195, billable: true });

  await user.clear(within(dialog).getByLabelText('Date *'));
  await user.type(within(dialog).getByLabelText('Date *'), '2026-12-10');
  expect(within(dialog).getByText('HR approved time entry for 2026-12-07 – 2026-12-09 only.')).toBeTruthy();
  expect(save.disabled).toBe(true);
});
