import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { addDays, today } from '@zentrova-one/kit';
import { toastStore } from '@zentrova-one/ui';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../../app/testing';
import { PolicyAdminPage } from './policy_admin_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const day = (n: number) => addDays(today(), n);
const version = (n: number, body = '<p>Be kind &lt;always&gt;</p>') => ({ id: `v${n}`, version: n, body, effectiveDate: '2026-01-01', createdAt: '2026-01-01T00:00:00Z', published: true });

const POLICIES = [
  { id: 'p1', title: 'Code of Conduct', category: 'Compliance', status: 'published', audience: 'all', signatureDueDate: day(10), versions: [version(3), version(2), version(1)], createdAt: '2026-01-01T00:00:00Z' },
  { id: 'p2', title: 'Travel', category: 'Travel', status: 'review', audience: 'assigned', signatureDueDate: null, versions: [version(1, 'Fly economy')], createdAt: '2026-01-02T00:00:00Z' },
  { id: 'p3', title: 'Old Leave', category: '', status: 'published', audience: 'department', departmentId: 'gone', signatureDueDate: day(-3), versions: [], createdAt: '2026-01-03T00:00:00Z' },
];
const employee = (id: string, firstName: string) => ({ id, firstName, lastName: 'Lee', employeeNumber: `EMP-${id}`, workEmail: `${id}@acme.test`, department: { name: 'Ops' } });
const ASSIGNMENTS = [
  { id: 'a1', status: 'signed', policy: { id: 'p1', title: 'Code of Conduct', versions: [version(3)] }, policyVersionId: 'v3', employee: employee('e1', 'Ann'), assignedAt: '2026-01-05T00:00:00Z', dueDate: day(10), signedAt: '2026-01-06T09:00:00Z', signatures: [{ id: 'ab12-cd', policyVersionId: 'v3', signerName: 'Ann Lee', signatureMethod: 'draw' }], reminderCount: 0 },
  { id: 'a2', status: 'pending', policy: { id: 'p1', title: 'Code of Conduct' }, policyVersionId: 'v3', employee: employee('e2', 'Bo'), assignedAt: '2026-01-05T00:00:00Z', dueDate: day(2), signatures: [], reminderCount: 0 },
  { id: 'a3', status: 'overdue', policy: { id: 'p1', title: 'Code of Conduct' }, policyVersionId: 'v3', employee: employee('e3', 'Cy'), assignedAt: '2026-01-05T00:00:00Z', dueDate: day(-1), signatures: [], reminderCount: 2, lastReminderAt: '2026-01-07T00:00:00Z' },
  { id: 'a4', status: 'revoked', policy: { id: 'p3', title: 'Old Leave' }, employee: employee('e4', 'Di'), assignedAt: '2026-01-05T00:00:00Z', signatures: [], reminderCount: 0 },
];

const person = (permissions: string[]): PermissionUser => ({ id: 'hr', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'X', roleCategory: 'member' });
const HR = person(['hrms.policy.view', 'hrms.policy.manage']);

const toasts = () => toastStore.getState().toasts.map((t) => [t.kind, t.message]);

beforeEach(() => {
  toastStore.getState().clear();
  resetFakes();
  installMemoryVault();
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function show(user: PermissionUser, reader?: () => ReactNode) {
  const ok = answer(200, {});
  const server = installFakeRoutes({
    'GET /hrms/policies': answer(200, POLICIES),
    'GET /hrms/policies/assignments': answer(200, ASSIGNMENTS),
    'GET /hrms/departments': answer(200, [{ id: 'd1', name: 'Ops' }]),
    'GET /hrms/employees': answer(200, [employee('e1', 'Ann'), employee('e2', 'Bo')]),
    'GET /organisations': answer(200, [{ id: ORG, name: 'Acme', companyName: 'Acme Pvt Ltd', timezone: 'Asia/Kolkata' }]),
    'DELETE /hrms/policies/p2': ok,
    'PATCH /hrms/policies/p1/status': ok,
    'PATCH /hrms/policies/p2/status': ok,
    'POST /hrms/policies/p1/versions': ok,
    'POST /hrms/policies/assignments/a2/remind': ok,
    'POST /hrms/policies': answer(201, { id: 'new' }),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={user}>{children}</PermissionProvider></QueryClientProvider>
  );
  const Reader = reader ? () => <>{reader()}</> : undefined;
  render(<PolicyAdminPage readerPage={Reader} />, { wrapper });
  return { server, user: userEvent.setup() };
}

const rowOf = (title: string) => screen.getByText(title, { selector: 'p' }).closest('tr')!;

it('counts assignments without the withdrawn ones and lists policies with their figures', async () => {
  show(HR);
  await screen.findByText('Code of Conduct', { selector: 'p' });
  const tile = (label: string) => screen.getByRole('group', { name: label });
  expect(within(tile('Total Policies')).getByText('2 live')).toBeTruthy();
  expect(within(tile('Total Assignments')).getByText('4')).toBeTruthy();
  expect(within(tile('Overdue')).getByText('33%')).toBeTruthy();
  expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['All Policies (3)', 'Drafts (1)', 'Published (2)', 'Archived (0)']);

  const conduct = rowOf('Code of Conduct');
  expect(within(conduct).getByText('Be kind <always>')).toBeTruthy();
  expect(within(conduct).getByText('v3.0')).toBeTruthy();
  expect(within(conduct).getByText('3 Employees')).toBeTruthy();
  expect(within(conduct).getByText('33%')).toBeTruthy();
  // All revoked: nobody assigned and no compliance; a missing department reads "Department"; a past due date is red.
  const old = rowOf('Old Leave');
  expect(within(old).getByText('0 Employees')).toBeTruthy();
  expect(within(old).getByText('—')).toBeTruthy();
  expect(within(old).getByText('Department')).toBeTruthy();
  expect(within(old).getByText('General')).toBeTruthy();
  expect(within(old).getByText(/\d{2} \w{3} \d{4}/).className).toContain('text-error');

  const deadlines = screen.getByRole('region', { name: 'Upcoming Deadlines' });
  expect(within(deadlines).getByText(/· 1 pending/)).toBeTruthy();
  expect(within(deadlines).getByText('2 days')).toBeTruthy();
});

it('filters return to the list and explain an empty result', async () => {
  const { user } = show(HR);
  await screen.findByText('Travel', { selector: 'p' });
  await user.type(screen.getByLabelText('Search policies'), 'compliance');
  expect(screen.getAllByRole('row')).toHaveLength(2);
  await user.selectOptions(screen.getByLabelText('Status'), 'archived');
  expect(screen.getByText('No policies match the current filters.')).toBeTruthy();
});

it('publishing from the row menu a policy without a due date opens its detail at the publish step', async () => {
  const { server, user } = show(HR);
  await screen.findByText('Travel', { selector: 'p' });
  await user.click(within(rowOf('Travel')).getByRole('button', { name: 'Policy actions' }));
  await user.click(await screen.findByRole('menuitem', { name: 'Publish' }));
  const publish = await screen.findByRole('region', { name: 'Publish policy' });
  expect(within(publish).getByText('Publishing assigns the policy to selected and starts the signature deadline.')).toBeTruthy();
  expect(server.to('PATCH /hrms/policies/p2/status')).toHaveLength(0);
  const button = within(publish).getByRole('button', { name: 'Publish' });
  expect((button as HTMLButtonElement).disabled).toBe(true);
  await user.type(within(publish).getByLabelText(/Signature Due Date/), '2027-01-31');
  await user.click(button);
  await waitFor(() => expect(server.to('PATCH /hrms/policies/p2/status')[0]?.body).toEqual({ status: 'published', signatureDueDate: '2027-01-31' }));
});

it('deletes only after the question is answered', async () => {
  const { server, user } = show(HR);
  await screen.findByText('Travel', { selector: 'p' });
  await user.click(within(rowOf('Travel')).getByRole('button', { name: 'Policy actions' }));
  await user.click(await screen.findByRole('menuitem', { name: 'Delete' }));
  const question = await screen.findByTestId('confirm-dialog');
  expect(within(question).getByText('Delete "Travel"? Versions, assignments and reminders will be removed. This cannot be undone.')).toBeTruthy();
  await user.click(within(question).getByRole('button', { name: 'Delete' }));
  await waitFor(() => expect(server.to('DELETE /hrms/policies/p2')).toHaveLength(1));
  await waitFor(() => expect(toasts()).toContainEqual(['success', 'Policy deleted']));
});

it('the detail shows its tabs, signs and reminders, and an edit sends tag-like text escaped', async () => {
  const { server, user } = show(HR);
  await user.click(await screen.findByText('Code of Conduct', { selector: 'p' }));
  const dialog = await screen.findByRole('dialog');
  expect(within(dialog).getAllByRole('tab').map((t) => t.textContent)).toEqual(['Overview', 'Assignments (3)', 'Signed by Employee (1)', 'Pending (1)', 'Overdue (1)', 'Reminders', 'Audit Log']);
  expect(within(within(dialog).getByTestId('policy-content')).getByText('Be kind <always>')).toBeTruthy();
  expect(within(dialog).getByText('33% Signed')).toBeTruthy();

  await user.click(within(dialog).getByRole('tab', { name: 'Signed by Employee (1)' }));
  const details = within(dialog).getByRole('region', { name: 'Signature Details' });
  expect(within(details).getAllByText('POL-SGN-20260106-AB12').length).toBeGreaterThan(0);
  expect(within(details).getByText('Code_of_Conduct_v3_Signed.pdf')).toBeTruthy();
  expect(within(details).getByText('Electronic Signature (drawn)')).toBeTruthy();

  await user.click(within(dialog).getByRole('tab', { name: 'Pending (1)' }));
  await user.click(within(dialog).getByRole('button', { name: 'Remind' }));
  await waitFor(() => expect(server.to('POST /hrms/policies/assignments/a2/remind')).toHaveLength(1));
  await waitFor(() => expect(toasts()).toContainEqual(['success', 'Reminder sent to Bo Lee.']));

  await user.click(within(dialog).getByRole('tab', { name: 'Audit Log' }));
  expect(within(dialog).getByText('Ann Lee signed the policy')).toBeTruthy();

  await user.click(within(dialog).getByRole('button', { name: /Edit/ }));
  expect(within(dialog).getByText('Edit policy — creates version 4.0 and returns it to review')).toBeTruthy();
  await user.type(within(dialog).getByLabelText('Updated policy body'), 'Dear <Employee Name>');
  await user.click(within(dialog).getByRole('button', { name: 'Save v4.0' }));
  await waitFor(() => expect(server.to('POST /hrms/policies/p1/versions')[0]?.body).toMatchObject({ body: '<p>Dear &lt;Employee Name&gt;</p>' }));
});

it('creating: a selected audience with nobody picked cannot publish but saves a draft', async () => {
  const { server, user } = show(HR);
  await screen.findByText('Travel', { selector: 'p' });
  await user.click(screen.getByRole('button', { name: /Create Policy/ }));
  const dialog = await screen.findByRole('dialog');
  const draft = within(dialog).getByRole('button', { name: 'Save as Draft' }) as HTMLButtonElement;
  expect(draft.disabled).toBe(true);
  await user.type(within(dialog).getByPlaceholderText('e.g. Code of Conduct and Ethics Policy'), ' Leave ');
  await user.type(within(dialog).getByLabelText(/Category/), 'HR');
  await user.selectOptions(within(dialog).getByLabelText(/Audience/), 'assigned');
  await user.type(within(dialog).getByLabelText(/Signature Due Date/), '2027-02-01');
  expect((within(dialog).getByRole('button', { name: 'Publish & Assign' }) as HTMLButtonElement).disabled).toBe(true);
  expect(draft.disabled).toBe(false);
  expect(within(dialog).getByText('Acme Pvt Ltd')).toBeTruthy();
  await user.click(draft);
  await waitFor(() => expect(server.to('POST /hrms/policies')[0]?.body).toEqual({ title: 'Leave', category: 'HR', audience: 'assigned', effectiveDate: today(), signatureDueDate: '2027-02-01' }));
  await waitFor(() => expect(toasts()).toContainEqual(['success', 'Draft saved.']));
  expect(server.to('PATCH /hrms/policies/new/status')).toHaveLength(0);
});

it.each([
  [['hrms.policy.view'], 'Reader page'],
  [[], "You don't have access to policies"],
])('with %o the page shows %s', async (rights, text) => {
  show(person(rights), () => <p>Reader page</p>);
  expect(await screen.findByText(text)).toBeTruthy();
});
