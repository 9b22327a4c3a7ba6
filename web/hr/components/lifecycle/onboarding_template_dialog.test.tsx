import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../../app/testing';
import { OnboardingPage } from './onboarding_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const TEMPLATE = {
  id: 'tpl-1', name: 'Engineering joiner', description: 'Laptop and accounts', isActive: true,
  tasks: [{ title: 'GitHub access', category: 'IT', dueDaysOffset: 1, sortOrder: 1 }, { title: 'Set up laptop', category: 'IT', dueDaysOffset: 0, sortOrder: 0 }],
};
const person = (permissions: string[]): PermissionUser => ({ id: 'u1', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'HR', roleCategory: 'member' });

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function show(user: PermissionUser, save = answer(200, {})) {
  const server = installFakeRoutes({
    'GET /hrms/onboarding': answer(200, []),
    'GET /hrms/employees': answer(200, []),
    'GET /hrms/onboarding/templates': answer(200, [TEMPLATE]),
    'PATCH /hrms/onboarding/templates/tpl-1': save,
    'POST /hrms/onboarding/templates': save,
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={user}>{children}</PermissionProvider></QueryClientProvider>
  );
  render(<OnboardingPage />, { wrapper });
  return { server, user: userEvent.setup() };
}

const HR = person(['hrms.onboarding.view', 'hrms.onboarding.manage']);

it('HR edits a template: its tasks in order, a blank new task holds Save back, the body keeps screen order', async () => {
  const { server, user } = show(HR);
  await user.click(await screen.findByRole('button', { name: /Templates/ }));
  await user.click(await screen.findByRole('button', { name: 'Edit template Engineering joiner' }));
  const editor = await screen.findByRole('dialog', { name: 'Edit template' });
  const titles = () => within(editor).getAllByLabelText('Task title *').map((i) => (i as HTMLInputElement).value);
  expect(titles()).toEqual(['Set up laptop', 'GitHub access']);
  await user.click(within(editor).getAllByRole('button', { name: 'Remove task' })[0]!);
  await user.click(within(editor).getByRole('button', { name: 'Add task' }));
  const save = within(editor).getByRole('button', { name: 'Save changes' }) as HTMLButtonElement;
  expect(save.disabled).toBe(true);
  await user.type(within(editor).getAllByLabelText('Task title *')[1]!, ' Meet the team ');
  await user.type(within(editor).getAllByLabelText('Due in N days')[1]!, '3');
  await user.click(save);
  await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Edit template' })).toBeNull());
  expect(server.to('PATCH /hrms/onboarding/templates/tpl-1')[0]!.body).toEqual({
    name: 'Engineering joiner', description: 'Laptop and accounts',
    tasks: [{ title: 'GitHub access', category: 'IT', dueDaysOffset: 1, sortOrder: 0 }, { title: 'Meet the team', dueDaysOffset: 3, sortOrder: 1 }],
  });
  expect(await screen.findByRole('dialog', { name: 'Onboarding templates' })).toBeTruthy();
});

it('a new template starts empty; a refused save stays open with the server’s reason', async () => {
  const { user } = show(HR, answer(400, { message: 'tasks[0].title is required', code: 'VALIDATION_FAILED' }));
  await user.click(await screen.findByRole('button', { name: /Templates/ }));
  await user.click(await screen.findByRole('button', { name: 'New template' }));
  const editor = await screen.findByRole('dialog', { name: 'New template' });
  expect(within(editor).getByText('No tasks yet — add the first checklist item.')).toBeTruthy();
  const create = within(editor).getByRole('button', { name: 'Create template' }) as HTMLButtonElement;
  expect(create.disabled).toBe(true);
  await user.type(within(editor).getByLabelText('Name *'), 'Sales joiner');
  await user.click(create);
  expect(await within(editor).findByRole('alert')).toBeTruthy();
  expect(screen.getByRole('dialog', { name: 'New template' })).toBeTruthy();
});

it('a viewer sees the templates without edit or new', async () => {
  const { user } = show(person(['hrms.onboarding.view']));
  await user.click(await screen.findByRole('button', { name: /Templates/ }));
  await screen.findByText('Engineering joiner');
  expect(screen.queryByRole('button', { name: /Edit template/ })).toBeNull();
  expect(screen.queryByRole('button', { name: 'New template' })).toBeNull();
});
