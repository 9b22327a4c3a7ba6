import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../app/testing';
import type { GrowthCampaign } from '../types';
import { GrowthCampaigns } from './campaigns_page';

const campaign = (id: string, extra: Partial<GrowthCampaign> = {}): GrowthCampaign => ({
  id, name: `Campaign ${id}`, status: 'ACTIVE', icpProfileId: null, icpProfile: null, country: 'India', cities: [], industries: [], employeeMin: null, employeeMax: null, keywords: [],
  requiredSignals: [], excludedIndustries: [], maxDomainAgeYears: null, targetCount: 100, approvalMode: 'MANUAL', dailySendLimit: 25, objective: null, subjectTemplate: null,
  bodyTemplate: null, subjectTemplates: [], sequenceSteps: [], sources: [], createdAt: '2026-03-05T00:00:00Z', _count: { companies: 3 }, ...extra,
});

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

const show = () => render(<QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}><GrowthCampaigns /></QueryClientProvider>);
const card = async (id: string) => within(await screen.findByTestId(`campaign-${id}`).then((el) => el.parentElement!));

it('shows the empty state', async () => {
  installFakeRoutes({ 'GET /growth/campaigns': answer(200, []) });
  show();
  expect(await screen.findByText('No campaigns yet — create one or start discovery.')).toBeTruthy();
});

it('cards show the ICP, figures, chips and the buttons their state allows', async () => {
  installFakeRoutes({
    'GET /growth/campaigns': answer(200, [
      campaign('d', { status: 'DRAFT', icpProfile: { id: 'p', name: 'Main' }, stats: { companies: 3, contacts: 2, sent: 1, replies: 1, qualified: 2, contacted: 1 }, employeeMin: 10, employeeMax: 50, approvalMode: 'SEMI_AUTO' }),
      campaign('c', { status: 'COMPLETED', bodyTemplate: 'Hi' }),
      campaign('p', { status: 'PAUSED', sequenceSteps: [{ delayDays: 0, body: 'x' }] }),
    ]),
  });
  show();
  const draft = await card('d');
  expect(draft.getByText('Main · created 5 Mar 2026')).toBeTruthy();
  expect(draft.getAllByText(/^\d+$/).map((n) => n.textContent)).toEqual(['3', '2', '1', '1']);
  expect(draft.getByText('semi auto')).toBeTruthy();
  expect(draft.getByText('10–50 employees')).toBeTruthy();
  const buttons = (c: Awaited<ReturnType<typeof card>>) => c.getAllByRole('button').map((b) => b.textContent);
  expect(buttons(draft)).toEqual(['Discover', 'Activate', 'Delete']);
  expect(buttons(await card('c'))).toEqual(['Discover', 'Send batch', 'Pause', 'Delete']);
  expect(buttons(await card('p'))).toEqual(['Discover', 'Send batch', 'Resume', 'Delete']);
  expect((await card('c')).getByText('No ICP · created 5 Mar 2026')).toBeTruthy();
});

it('"Activate" resumes a draft; a failed pause shows the server\'s message', async () => {
  const server = installFakeRoutes({
    'GET /growth/campaigns': answer(200, [campaign('d', { status: 'DRAFT' }), campaign('a')]),
    'POST /growth/campaigns/d/resume': answer(200, { ok: true }),
    'POST /growth/campaigns/a/pause': answer(409, { message: 'Campaign is busy' }),
  });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  await user.click((await card('d')).getByRole('button', { name: 'Activate' }));
  await waitFor(() => expect(server.to('POST /growth/campaigns/d/resume')).toHaveLength(1));
  await user.click((await card('a')).getByRole('button', { name: 'Pause' }));
  await waitFor(() => expect(toasts.of('error')).toEqual(['Campaign is busy.']));
  toasts.stop();
});

it('deletes only after the question is confirmed; cancelling sends nothing', async () => {
  const server = installFakeRoutes({ 'GET /growth/campaigns': answer(200, [campaign('a', { name: 'India SaaS', _count: { companies: 12 } })]), 'DELETE /growth/campaigns/a': answer(200, { companiesDeleted: 12 }) });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  await user.click((await card('a')).getByRole('button', { name: 'Delete' }));
  let question = await screen.findByTestId('confirm-dialog');
  expect(question.textContent).toContain('Delete "India SaaS" and all 12 companies, contacts and messages? This cannot be undone.');
  await user.click(within(question).getByRole('button', { name: 'Cancel' }));
  await waitFor(() => expect(screen.queryByTestId('confirm-dialog')).toBeNull());
  expect(server.to('DELETE /growth/campaigns/a')).toHaveLength(0);
  await user.click((await card('a')).getByRole('button', { name: 'Delete' }));
  question = await screen.findByTestId('confirm-dialog');
  await user.click(within(question).getByRole('button', { name: 'Delete' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Campaign deleted — 12 companies removed']));
  expect(server.to('DELETE /growth/campaigns/a')).toHaveLength(1);
  toasts.stop();
});

it('the card\'s batch toasts the queued and skipped counts', async () => {
  installFakeRoutes({ 'GET /growth/campaigns': answer(200, [campaign('a', { bodyTemplate: 'Hi' })]), 'POST /growth/campaigns/a/send-template': answer(200, { queued: 4, skippedNoEmail: 2 }) });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  await user.click((await card('a')).getByRole('button', { name: 'Send batch' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['4 emails queued — sending one every 15s · 2 skipped (no email)']));
  toasts.stop();
});

it('creates a campaign: needs a name, offers the ICP profiles, leaves the empty fields out', async () => {
  const server = installFakeRoutes({
    'GET /growth/campaigns': answer(200, []),
    'GET /growth/icp': answer(200, [{ id: 'p1', name: 'Main', isDefault: true }]),
    'POST /growth/campaigns': answer(201, { id: 'n' }),
  });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  await user.click(await screen.findByRole('button', { name: 'New campaign' }));
  const dialog = await screen.findByRole('dialog', { name: 'New campaign' });
  const submit = within(dialog).getByRole('button', { name: 'Create campaign' }) as HTMLButtonElement;
  expect(submit.disabled).toBe(true);
  await waitFor(() => expect([...(within(dialog).getByLabelText('ICP profile') as HTMLSelectElement).options].map((o) => o.text)).toEqual(['— default —', 'Main']));
  expect(within(dialog).getByPlaceholderText('India SaaS — 10–50')).toBeTruthy();
  await user.type(within(dialog).getByLabelText('Name *'), 'Pune SaaS');
  await user.selectOptions(within(dialog).getByLabelText('Approval mode'), 'SEMI_AUTO');
  await user.click(submit);
  await waitFor(() => expect(toasts.of('success')).toEqual(['Campaign created']));
  expect(server.to('POST /growth/campaigns')[0]!.body).toEqual({
    name: 'Pune SaaS', country: 'India', targetCount: 100, approvalMode: 'SEMI_AUTO', dailySendLimit: 25, objective: '', status: 'DRAFT', sources: ['google_places'],
  });
  await waitFor(() => expect(server.to('GET /growth/campaigns')).toHaveLength(2));
  toasts.stop();
});
