import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../app/testing';
import type { GrowthCompany } from '../types';
import { GrowthPipeline } from './pipeline_page';

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

const company = (id: string, stage: string, extra: Partial<GrowthCompany> = {}) =>
  ({
    id, name: `Company ${id}`, stage, industry: 'Software', employeeCount: 40, employeeCountMin: null, employeeCountMax: null, icpScore: 82, owner: null, nextFollowUpAt: null,
    lastActivityAt: null, contacts: [{ id: `c-${id}`, name: 'Asha Nair' }], ...extra,
  }) as unknown as GrowthCompany;

/** A stand-in for the browser's drag data: what a drag start writes, a drop reads. */
function transfer(initial: Record<string, string> = {}) {
  const data = { ...initial };
  return { data, setData: (type: string, value: string) => void (data[type] = value), getData: (type: string) => data[type] ?? '', dropEffect: 'none', effectAllowed: 'all' };
}

function show() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(<QueryClientProvider client={client}><GrowthPipeline /></QueryClientProvider>);
  return client;
}

it('shows every stage in order with its count, "Drop here" when empty, and the card footer only with an owner or follow-up', async () => {
  const yesterday = new Date(Date.now() - 86_400_000).toISOString();
  installFakeRoutes({
    'GET /growth/pipeline/board': answer(200, { columns: { READY: [company('a', 'READY', { owner: { id: 'u1', name: 'Ravi' }, nextFollowUpAt: yesterday }), company('b', 'READY', { contacts: [] })] } }),
    'GET /growth/campaigns': answer(200, []),
  });
  show();
  const ready = within(await screen.findByTestId('column-READY'));
  expect(ready.getByText('2')).toBeTruthy();
  expect(screen.getAllByRole('region').map((r) => r.getAttribute('aria-label'))[0]).toBe('DISCOVERED');
  expect(screen.getAllByRole('region')).toHaveLength(14);
  expect(within(screen.getByTestId('column-TRIAL')).getByText('Drop here')).toBeTruthy();
  const owned = within(screen.getByTestId('card-a'));
  expect(owned.getByText('Ravi')).toBeTruthy();
  expect(owned.getByText(/^Follow-up /).getAttribute('data-overdue')).toBe('true');
  expect(owned.getByText('40 emp · Software')).toBeTruthy();
  const bare = within(screen.getByTestId('card-b'));
  expect(bare.getByText('no contact')).toBeTruthy();
  expect(bare.queryByText('Unassigned')).toBeNull();
});

it('a card dropped on a column moves its company there and reads the board again; other drops do nothing', async () => {
  const server = installFakeRoutes({
    'GET /growth/pipeline/board': answer(200, { columns: { READY: [company('a', 'READY')] } }),
    'GET /growth/campaigns': answer(200, []),
    'POST /growth/pipeline/companies/a/move': answer(200, { ok: true, moved: true }),
  });
  show();
  const card = await screen.findByTestId('card-a');
  const drag = transfer();
  fireEvent.dragStart(card, { dataTransfer: drag });
  expect(drag.data).toEqual({ 'text/company-id': 'a' });
  const contacted = screen.getByTestId('column-CONTACTED');
  fireEvent.dragOver(contacted, { dataTransfer: drag });
  expect(contacted.className).toContain('border-primary');
  fireEvent.drop(contacted, { dataTransfer: drag });
  await waitFor(() => expect(server.to('POST /growth/pipeline/companies/a/move').map((s) => s.body)).toEqual([{ toStage: 'CONTACTED' }]));
  await waitFor(() => expect(server.to('GET /growth/pipeline/board')).toHaveLength(2));
  expect(contacted.className).not.toContain('border-primary');
  // Text from elsewhere is not a card.
  fireEvent.drop(screen.getByTestId('column-TRIAL'), { dataTransfer: transfer({ 'text/plain': 'a' }) });
  expect(server.to('POST /growth/pipeline/companies/a/move')).toHaveLength(1);
});

it('a refused move shows the error toast', async () => {
  installFakeRoutes({
    'GET /growth/pipeline/board': answer(200, { columns: { READY: [company('a', 'READY')] } }),
    'GET /growth/campaigns': answer(200, []),
    'POST /growth/pipeline/companies/a/move': answer(403, { message: 'Insufficient permissions' }),
  });
  const toasts = recordToasts();
  show();
  await screen.findByTestId('card-a');
  fireEvent.drop(screen.getByTestId('column-DEMO'), { dataTransfer: transfer({ 'text/company-id': 'a' }) });
  await waitFor(() => expect(toasts.of('error')).toHaveLength(1));
  toasts.stop();
});

it('the campaign select narrows the board to that campaign', async () => {
  const server = installFakeRoutes({
    'GET /growth/pipeline/board': answer(200, { columns: {} }),
    'GET /growth/campaigns': answer(200, [{ id: 'k2', name: 'Pune' }, { id: 'k1', name: 'Delhi' }]),
  });
  show();
  const select = (await screen.findByLabelText('Campaign')) as HTMLSelectElement;
  await waitFor(() => expect([...select.options].map((o) => o.text)).toEqual(['All campaigns', 'Delhi', 'Pune']));
  fireEvent.change(select, { target: { value: 'k2' } });
  await waitFor(() => expect(server.to('GET /growth/pipeline/board').map((s) => s.path)).toEqual(['/growth/pipeline/board', '/growth/pipeline/board?campaignId=k2']));
});
