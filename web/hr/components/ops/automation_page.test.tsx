import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeTransport, installMemoryVault, resetFakes } from '../../../app/testing';
import type { AutomationRule } from '../../types';
import { AutomationRulesPage } from './automation_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const RULES: AutomationRule[] = [
  { id: 'r1', name: 'Long leave', eventType: 'zentrova-one.hrms.leave.requested', actions: [{ type: 'notify', recipient: 'actor', title: 'T' }, { type: 'create_task', recipient: 'actor', title: 'T' }], isActive: true, _count: { runs: 1 } },
  { id: 'r2', name: 'Exits', eventType: 'zentrova-one.hrms.offboarding.initiated', actions: [{ type: 'notify', recipient: 'actor', title: 'T' }], isActive: false, _count: { runs: 0 } },
];
let requests: ReturnType<typeof installFakeTransport>;
const writes = () => requests.filter((r) => r.method !== 'GET').map((r) => [r.method, r.url.replace(/^https?:\/\/[^/]+/, ''), r.body ? JSON.parse(String(r.body)) : undefined]);

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation(ORG);
  requests = installFakeTransport((r) => {
    const url = r.url.replace(/^https?:\/\/[^/]+/, '');
    if (r.method !== 'GET') return answer(200, RULES[0]);
    if (url === '/hrms/automation/rules') return answer(200, RULES);
    if (url === '/hrms/automation/runs?ruleId=r1') return answer(200, [{ id: 'run1', ruleId: 'r1', status: 'succeeded', eventType: 'zentrova-one.hrms.leave.requested', detail: '1 notification, 1 task', createdAt: '2026-12-17T10:00:00Z' }]);
    return answer(200, []);
  });
});
afterEach(() => setActiveOrganisation(null));

const userWith = (...permissions: string[]): PermissionUser => ({ id: 'u1', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'HR', roleCategory: 'administrative' });
function renderPage(user: PermissionUser) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrap = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <PermissionProvider user={user}>{children}</PermissionProvider>
    </QueryClientProvider>
  );
  return render(<AutomationRulesPage />, { wrapper: wrap });
}
const MANAGER = userWith('hrms.automation.view', 'hrms.automation.manage');

describe('automation rules', () => {
  it('without the view right says so and asks nothing', () => {
    renderPage(userWith('hrms.access'));
    expect(screen.getByText("You don't have access to automation")).toBeTruthy();
    expect(requests).toEqual([]);
  });

  it('lists rules with their actions and runs, expands a rule’s runs and switches a rule', async () => {
    renderPage(MANAGER);
    expect(await screen.findByText('Automation rules (2)')).toBeTruthy();
    const row = screen.getByText('Long leave').closest('tr') as HTMLElement;
    expect(within(row).getByText('notify, create task')).toBeTruthy();
    fireEvent.click(within(row).getByRole('button', { name: 'Runs of Long leave' }));
    expect(await within(row).findByText('1 notification, 1 task')).toBeTruthy();
    const other = screen.getByText('Exits').closest('tr') as HTMLElement;
    fireEvent.click(within(other).getByRole('button', { name: 'Runs of Exits' }));
    expect(await within(other).findByText("This rule hasn't fired yet.")).toBeTruthy();
    fireEvent.click(within(other).getByRole('button', { name: 'Activate' }));
    await waitFor(() => expect(writes()).toEqual([['PATCH', '/hrms/automation/rules/r2', { isActive: true }]]));
  });

  it('a viewer sees no new-rule button and no switches', async () => {
    renderPage(userWith('hrms.automation.view'));
    await screen.findByText('Long leave');
    expect(screen.queryByRole('button', { name: 'New rule' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Deactivate' })).toBeNull();
  });

  it('a new rule with conditions that are not JSON sends nothing; fixed, it is sent with its actions', async () => {
    renderPage(MANAGER);
    fireEvent.click(await screen.findByRole('button', { name: 'New rule' }));
    const dialog = await screen.findByRole('dialog');
    const create = within(dialog).getByRole('button', { name: 'Create rule' }) as HTMLButtonElement;
    expect(create.disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText('Rule name'), { target: { value: 'Resignations' } });
    fireEvent.change(within(dialog).getByLabelText('When this event arrives'), { target: { value: 'zentrova-one.hrms.offboarding.initiated' } });
    fireEvent.change(within(dialog).getByLabelText('Conditions (optional JSON)'), { target: { value: '[{path:' } });
    fireEvent.change(within(dialog).getByLabelText('Recipient'), { target: { value: 'role' } });
    fireEvent.change(within(dialog).getByLabelText('Role name'), { target: { value: 'hr_admin' } });
    fireEvent.change(within(dialog).getByLabelText('Title'), { target: { value: '{{payload.employeeName}} resigned' } });
    fireEvent.click(create);
    expect(within(dialog).getByRole('alert').textContent).toBe('Conditions must be valid JSON.');
    expect(writes()).toEqual([]);
    fireEvent.change(within(dialog).getByLabelText('Conditions (optional JSON)'), { target: { value: '[{"path":"payload.type","op":"eq","value":"resignation"}]' } });
    fireEvent.click(create);
    await waitFor(() => expect(writes()).toEqual([['POST', '/hrms/automation/rules', {
      name: 'Resignations', eventType: 'zentrova-one.hrms.offboarding.initiated', conditions: [{ path: 'payload.type', op: 'eq', value: 'resignation' }],
      actions: [{ type: 'notify', recipient: 'role', roleName: 'hr_admin', title: '{{payload.employeeName}} resigned' }],
    }]]));
  });
});
