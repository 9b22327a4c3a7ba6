import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { addDays, today } from '@zentrova-one/kit';
import { setActiveOrganisation } from '../../../app/auth';
import { useAppStore } from '../../../app/navigation';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../../app/testing';
import { CompanyPolicyPage } from './company_policy_page';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const day = (n: number) => addDays(today(), n);
const ME = { id: 'e1', firstName: 'Mike', lastName: 'Member' };
const version = (id: string, published = true) => ({ id, version: 2, body: '<p>Fly economy</p>', effectiveDate: '2026-01-01', published, acknowledgementText: null });
const assignment = (id: string, title: string, over: Record<string, unknown> = {}) => ({
  id, status: 'pending', policy: { id: `p-${id}`, title, category: 'Travel', status: 'published', versions: [version('v1')] }, policyVersionId: 'v1',
  employee: { id: 'e1' }, assignedAt: '2026-01-05T00:00:00Z', dueDate: day(3), signatures: [], ...over,
});
const LIST = [
  assignment('a1', 'Travel Policy'),
  assignment('a2', 'Draft Policy', { policy: { id: 'p2', title: 'Draft Policy', status: 'review', versions: [version('v1', false)] } }),
  assignment('a3', 'Code of Conduct', { status: 'signed', signedAt: '2026-01-06T09:00:00Z', dueDate: day(-5) }),
  assignment('a4', 'Someone Else', { employee: { id: 'e2' } }),
];

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function show() {
  const server = installFakeRoutes({
    'GET /hrms/policies/assignments': answer(200, LIST),
    'GET /hrms/employees/me': answer(200, ME),
    'GET /organisations': answer(200, [{ id: ORG, name: 'Acme' }]),
    'POST /hrms/policies/assignments/a1/view': answer(200, { ...LIST[0], firstViewedAt: '2026-01-07T00:00:00Z' }),
    'GET /hrms/policies/assignments/a1/document': answer(200, { document: btoa('%PDF-1.4') }),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  render(<CompanyPolicyPage />, { wrapper: ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider> });
  return { server, user: userEvent.setup() };
}

it('lists only the member’s own assignments of published versions, with the banner and sections', async () => {
  const { user } = show();
  expect(await screen.findByText('Action Required: 1 policy awaits your signature')).toBeTruthy();
  const table = screen.getByRole('table', { name: 'Company policies' });
  expect(within(table).getAllByRole('row').slice(1).map((r) => within(r).getAllByRole('cell')[0]!.textContent)).toEqual(['Travel PolicyFly economy', 'Code of ConductFly economy']);
  expect(within(table).getByText('3 days')).toBeTruthy();
  expect(within(table).getByRole('button', { name: 'View Signed Document' })).toBeTruthy();
  expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['All Policies 2', 'Action Required 1', 'Pending Signature 0', 'Signed & Completed 1', 'Overdue 0']);
  await user.type(screen.getByRole('textbox', { name: 'Search policies' }), 'nothing');
  expect(screen.getByText('No matching policies')).toBeTruthy();
});

it('opening sends the view call, loads the document and keeps signing locked until every page is drawn', async () => {
  const { server, user } = show();
  await user.click(await screen.findByRole('button', { name: 'Review Now' }));
  expect(await screen.findByText('Your Action: Review & Sign')).toBeTruthy();
  expect(server.to('POST /hrms/policies/assignments/a1/view')).toHaveLength(1);
  expect(server.to('GET /hrms/policies/assignments/a1/document')).toHaveLength(1);
  // This DOM draws nothing, so no page is ever drawn: the box and the button stay locked.
  expect(await screen.findByText('This browser cannot render the policy document. Please download the PDF instead.')).toBeTruthy();
  const box = screen.getByRole('checkbox', { name: 'I have read, understood and agree to comply with Travel Policy (v2).' });
  expect((box as HTMLInputElement).disabled).toBe(true);
  expect((screen.getByRole('button', { name: 'Sign & Submit' }) as HTMLButtonElement).disabled).toBe(true);
  await user.click(screen.getByRole('button', { name: 'Cancel' }));
  expect(await screen.findByRole('table', { name: 'Company policies' })).toBeTruthy();
});

it('a link naming one of the member’s assignments opens it once', async () => {
  useAppStore.setState({ pendingPolicyAssignmentId: 'a1' });
  show();
  expect(await screen.findByText('Your Action: Review & Sign')).toBeTruthy();
  expect(useAppStore.getState().pendingPolicyAssignmentId).toBeNull();
});
