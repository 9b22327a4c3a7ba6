import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import type { ApprovalInstance, HrCase } from '../../types';
import { ApprovalsPage } from './approvals_page';
import { CasesPage } from './cases_page';

const api = vi.hoisted(() => ({
  getHrCases: vi.fn(), getHrCase: vi.fn(), fileHrCase: vi.fn(), closeHrCase: vi.fn(), commentHrCase: vi.fn(),
  getApprovalInbox: vi.fn(), getApprovalInstances: vi.fn(), getApprovalWorkflows: vi.fn(), createApprovalWorkflow: vi.fn(), getApprovalInstance: vi.fn(), decideApprovalInstance: vi.fn(),
}));
vi.mock('../../api/operations', async (original) => ({ ...(await original<object>()), ...api }));
vi.mock('../../api/shared', async (original) => ({ ...(await original<object>()), getMyEmployee: async () => ({ id: 'emp-me', firstName: 'Mike', lastName: 'Member' }) }));

const userWith = (...permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: 'o1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});
function show(page: ReactNode, ...rights: string[]) {
  setActiveOrganisation('o1');
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <PermissionProvider user={userWith(...rights)}>{page}</PermissionProvider>
    </QueryClientProvider>,
  );
}
beforeEach(() => {
  Object.values(api).forEach((f) => f.mockReset());
  api.getApprovalWorkflows.mockResolvedValue([]);
});

const kase = (over: Partial<HrCase>): HrCase => ({
  id: 'c1', caseRef: 'ER-2026-0001', type: 'grievance', subject: 'Noise', description: 'Too loud', priority: 'medium', status: 'open', isAnonymous: false,
  createdAt: new Date().toISOString(), _count: { comments: 0 }, ...over,
});

describe('relations', () => {
  it('a member sees their tabs; an anonymous case about them is under My Raised Cases with no name', async () => {
    api.getHrCases.mockResolvedValue([
      kase({ id: 'anon', caseRef: 'ER-2026-0002', subject: 'Canteen', isAnonymous: true, employee: { id: 'emp-me', firstName: 'Mike', lastName: 'Member' } }),
      kase({ id: 'about', caseRef: 'ER-2026-0001', subject: 'Parking', reporter: { id: 'emp-x', firstName: 'Xena', lastName: 'X' }, employee: { id: 'emp-me', firstName: 'Mike', lastName: 'Member' } }),
    ]);
    show(<CasesPage />, 'hrms.relations.file');
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['My Cases', 'My Raised Cases', 'Reports']);
    await screen.findByText('Parking');
    fireEvent.click(screen.getByRole('tab', { name: 'My Raised Cases' }));
    const table = screen.getByRole('table', { name: 'Cases' });
    expect(within(table).getByText('Canteen')).toBeTruthy();
    expect(within(table).queryByText('Parking')).toBeNull();
    expect(within(table).getByText(/Anonymous/)).toBeTruthy();
    expect(screen.queryByRole('button', { name: /Close case/ })).toBeNull();
  });

  it('an anonymous concern is filed once subject and details are given', async () => {
    api.getHrCases.mockResolvedValue([]);
    api.fileHrCase.mockResolvedValue(kase({}));
    show(<CasesPage />, 'hrms.relations.file');
    await screen.findByText('Concerns you raise appear here — confidential to you and HR.');
    fireEvent.click(screen.getByRole('button', { name: /Anonymous Concern/ }));
    const dialog = await screen.findByRole('dialog');
    expect(within(dialog).getByText('Anonymous concern')).toBeTruthy();
    const submit = within(dialog).getByRole('button', { name: 'Submit confidentially' }) as HTMLButtonElement;
    fireEvent.change(within(dialog).getByLabelText('Subject *'), { target: { value: 'Shouting' } });
    expect(submit.disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText('Details *'), { target: { value: ' In meetings ' } });
    fireEvent.click(submit);
    await waitFor(() => expect(api.fileHrCase).toHaveBeenCalledWith({ type: 'grievance', subject: 'Shouting', description: 'In meetings', isAnonymous: true, priority: 'medium' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });

  it('HR closes a case from the list and comments HR-only by default; the panel shows both kinds', async () => {
    api.getHrCases.mockResolvedValue([kase({ id: 'c9', caseRef: 'ER-2026-0009' })]);
    api.getHrCase.mockResolvedValue(kase({
      id: 'c9', caseRef: 'ER-2026-0009', comments: [
        { id: 'm1', body: 'Check CCTV', visibility: 'internal', author: { firstName: 'Adam', lastName: 'Admin' }, createdAt: new Date().toISOString() },
        { id: 'm2', body: 'We are on it', visibility: 'shared', author: { firstName: 'Adam', lastName: 'Admin' }, createdAt: new Date().toISOString() },
      ],
    }));
    api.closeHrCase.mockResolvedValue(kase({ status: 'closed' }));
    api.commentHrCase.mockResolvedValue(kase({}));
    show(<CasesPage />, 'hrms.relations.view', 'hrms.relations.manage');
    fireEvent.click(await screen.findByRole('button', { name: /Close case/ }));
    await waitFor(() => expect(api.closeHrCase).toHaveBeenCalledWith('c9'));
    fireEvent.click(screen.getByText('Noise'));
    fireEvent.click(await screen.findByRole('tab', { name: 'Comments (2)' }));
    expect(screen.getAllByTestId('case-comment').map((c) => c.textContent)).toEqual([expect.stringMatching(/HR only.*Check CCTV/), expect.stringMatching(/Shared.*We are on it/)]);
    fireEvent.change(screen.getByLabelText('Add a comment…'), { target: { value: 'Spoke to witnesses' } });
    fireEvent.click(screen.getByRole('button', { name: 'Send' }));
    await waitFor(() => expect(api.commentHrCase).toHaveBeenCalledWith('c9', { body: 'Spoke to witnesses', visibility: 'internal' }));
  });
});

const steps = [{ label: 'Manager', approverKind: 'manager' as const }, { label: 'Finance', approverKind: 'role' as const, approverRef: 'Administrator' }];
const inst = (over: Partial<ApprovalInstance>): ApprovalInstance => ({
  id: 'inst-00a1', entityId: 'e1', entityType: 'expense_claim', status: 'pending', currentStep: 0, workflow: { name: 'Large claims', steps },
  context: { title: 'Conference', amount: 60000 }, requesterEmployee: { firstName: 'Mike', lastName: 'Member' }, createdAt: new Date().toISOString(), actions: [], ...over,
});

describe('approvals', () => {
  it('without the right the page says why', () => {
    show(<ApprovalsPage />, 'hrms.access');
    expect(screen.getByText("You don't have access to approvals")).toBeTruthy();
    expect(api.getApprovalInbox).not.toHaveBeenCalled();
  });

  it('the inbox approves without a note; All Requests filters on the final approver', async () => {
    const first = inst({ id: 'inst-00a1' });
    api.getApprovalInbox.mockResolvedValue([first]);
    api.getApprovalInstances.mockResolvedValue([first, inst({ id: 'inst-00b2', currentStep: 1, context: { title: 'Flight' } }), inst({ id: 'inst-00c3', status: 'approved', currentStep: 1, context: { title: 'Hotel' } })]);
    api.decideApprovalInstance.mockResolvedValue(inst({ currentStep: 1 }));
    show(<ApprovalsPage />, 'hrms.approval.view');
    expect(await screen.findByRole('tab', { name: 'My Inbox (1)' })).toBeTruthy();
    const table = await screen.findByRole('table', { name: 'Approval requests' });
    expect(within(table).getByText('Manager (1/2)')).toBeTruthy();
    fireEvent.click(within(table).getByRole('button', { name: /Approve/ }));
    await waitFor(() => expect(api.decideApprovalInstance).toHaveBeenCalledWith('inst-00a1', { decision: 'approve' }));

    fireEvent.click(screen.getByRole('tab', { name: 'All Requests' }));
    fireEvent.change(screen.getByLabelText('More Filters'), { target: { value: 'final' } });
    const rows = within(screen.getByRole('table', { name: 'Approval requests' })).getAllByRole('row').slice(1);
    expect(rows.map((r) => within(r).getAllByRole('cell')[1]!.textContent)).toEqual(['FlightLarge claims', 'HotelLarge claims']);
    expect(within(rows[0]!).queryByRole('button', { name: /Approve/ })).toBeNull();
  });

  it('the drawer sends the note with the decision and shows a refusal', async () => {
    const first = inst({});
    api.getApprovalInbox.mockResolvedValue([first]);
    api.getApprovalInstances.mockResolvedValue([first]);
    api.getApprovalInstance.mockResolvedValue(first);
    api.decideApprovalInstance.mockRejectedValue(new Error('You may not decide this step'));
    show(<ApprovalsPage />, 'hrms.approval.view');
    fireEvent.click(await screen.findByText('Conference'));
    fireEvent.change(await screen.findByLabelText('Note (optional — shared as a comment)'), { target: { value: 'Receipts please' } });
    fireEvent.click(within(screen.getByRole('complementary')).getByRole('button', { name: /^Reject$/ }));
    await waitFor(() => expect(api.decideApprovalInstance).toHaveBeenCalledWith('inst-00a1', { decision: 'reject', note: 'Receipts please' }));
    expect(await screen.findByRole('alert')).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: 'Approval History' }));
    expect(screen.getAllByTestId('approval-step').map((s) => s.textContent)).toEqual([expect.stringContaining('Awaiting'), expect.stringContaining('Queued')]);
  });
});

it('the workflow editor blocks text that is not JSON and sends a blank-labelled step as no step, showing the refusal', async () => {
  api.getApprovalInbox.mockResolvedValue([]);
  api.getApprovalInstances.mockResolvedValue([]);
  api.createApprovalWorkflow.mockRejectedValue(new Error('A workflow needs at least one step'));
  show(<ApprovalsPage />, 'hrms.approval.view', 'hrms.approval.manage');
  fireEvent.click(await screen.findByRole('tab', { name: 'Workflow Definitions' }));
  expect(screen.getByText('No compensation workflow')).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: /Create Workflow/ }));
  const dialog = await screen.findByRole('dialog');
  fireEvent.change(within(dialog).getByLabelText('Workflow name'), { target: { value: 'Big claims' } });
  fireEvent.change(within(dialog).getByLabelText('Step 1 label'), { target: { value: ' ' } });
  fireEvent.change(within(dialog).getByLabelText(/Conditions/), { target: { value: '[{path: 1}]' } });
  fireEvent.click(within(dialog).getByRole('button', { name: 'Create workflow' }));
  expect(within(dialog).getByRole('alert').textContent).toBe('Conditions must be valid JSON (e.g. [{"path":"entity.amount","op":"gt","value":50000}]).');
  expect(api.createApprovalWorkflow).not.toHaveBeenCalled();
  fireEvent.change(within(dialog).getByLabelText(/Conditions/), { target: { value: '' } });
  fireEvent.click(within(dialog).getByRole('button', { name: 'Create workflow' }));
  await waitFor(() => expect(api.createApprovalWorkflow).toHaveBeenCalledWith({ name: 'Big claims', description: '', steps: [], entityType: 'compensation_revision' }));
  expect((await within(dialog).findByRole('alert')).textContent).toMatch(/A workflow needs at least one step/);
});
