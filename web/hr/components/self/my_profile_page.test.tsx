import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../../app/testing';
import { MyProfilePage } from './my_profile_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const USER = { id: 'u1', email: 'mike@acme.test', firstName: 'Mike', lastName: 'Member', avatarFileId: null };
const EMPLOYEE = {
  id: 'e1', userId: 'u1', firstName: 'Mike', lastName: 'Member', gender: 'male', dateOfBirth: '1990-04-02', phone: '+91 98', personalEmail: 'mike@home.test', address: '1 Main St',
  employmentType: 'full_time', employeeNumber: 'EMP-7', joiningDate: '2024-01-15', status: 'active', department: { name: 'Engineering' },
};
const PROFILE = {
  addresses: [], emergencyContacts: [], familyMembers: [], educations: [], workExperiences: [], skills: [],
  bankAccounts: [{ id: 'b1', bankName: 'HDFC', accountNumber: '••••1234', isPrimary: true, status: 'active', currency: 'INR', accountType: 'savings' }],
};
const DOCS = [
  { id: 'd1', fileId: 'f1', name: 'Offer letter', category: 'contract', createdAt: '2026-12-01T10:00:00Z', uploadedBy: 'hr' },
  { id: 'd2', fileId: 'f2', name: null, category: 'identity', createdAt: '2026-12-02T10:00:00Z', expiresAt: '2030-01-31', uploadedBy: 'u1' },
];
const person: PermissionUser = { id: 'u1', organisationId: ORG, permissions: ['hrms.access'], dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member' };

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function show(employee: unknown = EMPLOYEE) {
  const server = installFakeRoutes({
    'GET /auth/me': answer(200, USER),
    'PATCH /auth/me': (s) => answer(200, { ...USER, ...(s.body as object) }),
    'GET /hrms/employees/me': employee ? answer(200, employee) : answer(404, { message: 'No employee record' }),
    'PATCH /hrms/employees/me': (s) => answer(200, { ...EMPLOYEE, ...(s.body as object) }),
    'GET /hrms/employees/e1/profile': answer(200, PROFILE),
    'GET /hrms/documents': answer(200, DOCS),
    'DELETE /hrms/documents/d2': answer(204, null),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={person}>{children}</PermissionProvider></QueryClientProvider>
  );
  render(<MyProfilePage />, { wrapper });
  return { server, user: userEvent.setup() };
}

it('scores the profile once documents load and lists the checklist in order', async () => {
  const { user } = show();
  // Photo missing; names, gender, birth date, phone, e-mail, flat address, bank account and documents done: 8 of 13.
  expect(await screen.findByRole('img', { name: 'Profile Completeness 62%' })).toBeTruthy();
  await user.click(screen.getByRole('button', { name: 'View Checklist' }));
  const dialog = await screen.findByRole('dialog', { name: 'Profile checklist' });
  expect(within(dialog).getAllByRole('listitem').map((li) => li.getAttribute('aria-label'))).toEqual([
    'Profile photo', 'Full name (done)', 'Gender (done)', 'Date of birth (done)', 'Phone number (done)', 'Personal email (done)', 'Address (done)',
    'Emergency contact', 'Education', 'Work experience', 'Skills', 'Bank account (done)', 'Documents (done)',
  ]);
});

it('edits one section at a time: contact details disable the other pencils until saved', async () => {
  const { server, user } = show();
  await user.click(await screen.findByRole('button', { name: 'Edit Contact Information' }));
  for (const other of ['Personal Information', 'Address', 'Emergency Contact']) expect((screen.getByRole('button', { name: `Edit ${other}` }) as HTMLButtonElement).disabled).toBe(true);
  await user.clear(screen.getByLabelText('Phone *'));
  await user.type(screen.getByLabelText('Phone *'), ' +91 11 ');
  await user.click(screen.getByRole('button', { name: 'Save Changes' }));
  await waitFor(() => expect(server.to('PATCH /hrms/employees/me')).toHaveLength(1));
  expect(server.to('PATCH /hrms/employees/me')[0]!.body).toEqual({ phone: '+91 11', personalEmail: 'mike@home.test' });
  await waitFor(() => expect((screen.getByRole('button', { name: 'Edit Personal Information' }) as HTMLButtonElement).disabled).toBe(false));
});

it('saves personal information with unchanged names to the employee only, and refuses a blank first name', async () => {
  const { server, user } = show();
  await user.click(await screen.findByRole('button', { name: 'Edit Personal Information' }));
  await user.selectOptions(screen.getByLabelText('Gender *'), '');
  await user.click(screen.getByRole('button', { name: 'Save Changes' }));
  await waitFor(() => expect(server.to('PATCH /hrms/employees/me')).toHaveLength(1));
  expect(server.to('PATCH /hrms/employees/me')[0]!.body).toEqual({ firstName: 'Mike', lastName: 'Member', gender: null, dateOfBirth: '1990-04-02' });
  expect(server.to('PATCH /auth/me')).toHaveLength(0);

  await user.click(await screen.findByRole('button', { name: 'Edit Personal Information' }));
  await user.clear(screen.getByLabelText('First Name *'));
  await user.click(screen.getByRole('button', { name: 'Save Changes' }));
  expect(await screen.findByText('First name is required.')).toBeTruthy();
  expect(server.to('PATCH /hrms/employees/me')).toHaveLength(1);
});

it('shows the bank account as the server masks it', async () => {
  const { user } = show();
  await user.click(await screen.findByRole('tab', { name: 'Bank & Statutory' }));
  expect((await screen.findByTestId('bank-account-number')).textContent).toContain('••••1234');
});

it('lists the vault: HR’s documents download but only one’s own delete, after asking', async () => {
  const { server, user } = show();
  await user.click(await screen.findByRole('tab', { name: 'Documents' }));
  expect(await screen.findByText('Offer letter')).toBeTruthy();
  expect(screen.getByText('contract · uploaded 01 Dec 2026')).toBeTruthy();
  expect(screen.getByRole('button', { name: 'Download Offer letter' })).toBeTruthy();
  expect(screen.queryByRole('button', { name: 'Delete Offer letter' })).toBeNull();
  await user.click(screen.getByRole('button', { name: 'Delete Document' }));
  await user.click(await screen.findByRole('button', { name: 'Delete' }));
  await waitFor(() => expect(server.to('DELETE /hrms/documents/d2')).toHaveLength(1));
});

it('without an employee record shows the names and the note, scored on photo and names', async () => {
  show(null);
  expect(await screen.findByText(/No employee record is linked to your account yet/)).toBeTruthy();
  expect(screen.queryByRole('tab')).toBeNull();
  expect(await screen.findByRole('img', { name: 'Profile Completeness 50%' })).toBeTruthy();
});
