import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../app/testing';
import { DefaultOutreachSequence } from '../lib/campaign';
import type { GrowthCampaign } from '../types';
import { GrowthCampaignDetail } from './campaign_detail';

const CAMPAIGN: GrowthCampaign = {
  id: 'c1', name: 'India SaaS', status: 'ACTIVE', icpProfileId: 'p', icpProfile: { id: 'p', name: 'Main' }, country: '', cities: [], industries: [], employeeMin: null, employeeMax: null,
  keywords: [], requiredSignals: [], excludedIndustries: [], maxDomainAgeYears: null, targetCount: 40, approvalMode: 'SEMI_AUTO', dailySendLimit: 25, objective: null, subjectTemplate: null,
  bodyTemplate: null, subjectTemplates: [], sequenceSteps: [], sources: [], createdAt: '2026-03-05T00:00:00Z', _count: { companies: 2 },
  stats: { companies: 2, contacts: 3, sent: 1, replies: 0, qualified: 1, contacted: 1 }, stageBreakdown: { READY: 2 },
  discoveryRuns: [{ id: 'abcdef123456', status: 'COMPLETED', target: 40, found: 9, inserted: 2, duplicates: 0, filtered: 7, qualified: 1, error: null, campaign: null, createdAt: '2026-03-05T00:00:00Z' }],
  recentActivity: [],
};

const paged = (items: unknown[]) => answer(200, { items, total: items.length, page: 1, totalPages: 1 });

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

function show() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(<QueryClientProvider client={client}><GrowthCampaignDetail id="c1" /></QueryClientProvider>);
  return client;
}

function serve(campaign: GrowthCampaign = CAMPAIGN, extra: Record<string, ReturnType<typeof answer>> = {}) {
  return installFakeRoutes({
    'GET /growth/campaigns/c1': answer(200, campaign),
    'GET /growth/companies': paged([{ id: 'gco-1', name: 'Nimbus Labs', industry: 'SaaS', employeeCount: 20, icpScore: 81, stage: 'READY' }]),
    'GET /growth/outreach/messages': paged([]),
    'PATCH /growth/campaigns/c1': answer(200, { ok: true }),
    ...extra,
  });
}

it('shows the header, figures, breakdown and runs, reads its lists by campaign, and polls every 5 s', async () => {
  const server = serve();
  const client = show();
  expect(await screen.findByRole('heading', { level: 1, name: 'India SaaS' })).toBeTruthy();
  expect(screen.getByText('Main · anywhere · target 40 companies')).toBeTruthy();
  expect(screen.getByText('semi auto')).toBeTruthy();
  const breakdown = screen.getByTestId('stage-breakdown');
  expect(breakdown.querySelectorAll('[data-stage]')).toHaveLength(14);
  expect(breakdown.querySelector('[data-stage="READY"]')!.textContent).toBe('Ready2');
  expect(breakdown.querySelector('[data-stage="TRIAL"]')!.textContent).toBe('Trial0');
  expect(screen.getByText('abcdef12')).toBeTruthy();
  await waitFor(() => expect(screen.getByRole('tab', { name: 'Companies (1)' })).toBeTruthy());
  expect(screen.getByRole('tab', { name: 'Outreach (0)' })).toBeTruthy();
  expect(server.to('GET /growth/companies')[0]!.path).toContain('campaignId=c1&pageSize=50&sort=icpScore');
  expect(server.to('GET /growth/outreach/messages')[0]!.path).toContain('campaignId=c1&pageSize=50');
  expect(client.getQueryCache().find({ queryKey: ['campaign', 'c1'] })!.options).toMatchObject({ refetchInterval: 5_000 });
  await userEvent.setup().click(screen.getByRole('tab', { name: 'Outreach (0)' }));
  expect(screen.getByText('No messages in this campaign.')).toBeTruthy();
});

it('without the campaign shows the header "Campaign" and the error with Retry', async () => {
  serve(CAMPAIGN, { 'GET /growth/campaigns/c1': answer(404, { message: 'Campaign not found' }) });
  show();
  expect(await screen.findByRole('button', { name: 'Retry' })).toBeTruthy();
  expect(screen.getByRole('heading', { level: 1, name: 'Campaign' })).toBeTruthy();
});

it('the template dialog opens on the default sequence; blank subject lines are dropped and no sequence is made', async () => {
  const server = serve();
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  await user.click(await screen.findByRole('button', { name: 'Email template' }));
  const dialog = await screen.findByRole('dialog', { name: 'Email template' });
  const subjects = within(dialog).getByLabelText('Subject lines — one per line (rotated per company)') as HTMLTextAreaElement;
  const body = within(dialog).getByLabelText('Initial email body') as HTMLTextAreaElement;
  const defaults = DefaultOutreachSequence();
  expect(subjects.value).toBe(defaults.subjects.join('\n'));
  expect(body.value).toBe(defaults.steps[0]!.body);
  await user.clear(subjects);
  await user.type(subjects, 'One{Enter}{Enter}  Two  {Enter} ');
  await user.clear(body);
  expect((within(dialog).getByRole('button', { name: 'Save template' }) as HTMLButtonElement).disabled).toBe(true);
  await user.type(body, 'Hi {{{{FirstName}},');
  await user.click(within(dialog).getByRole('button', { name: 'Save template' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Template saved']));
  expect(server.to('PATCH /growth/campaigns/c1').map((s) => s.body)).toEqual([{ subjectTemplates: ['One', 'Two'], bodyTemplate: 'Hi {{FirstName}},' }]);
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  toasts.stop();
});

it('a campaign with its own sequence opens on its first step and saves it replaced, the others kept', async () => {
  const steps = [{ delayDays: 0, body: 'Own first' }, { delayDays: 5, body: 'Own second' }];
  const server = serve({ ...CAMPAIGN, subjectTemplates: ['Mine'], sequenceSteps: steps });
  const user = userEvent.setup();
  show();
  await user.click(await screen.findByRole('button', { name: 'Email template' }));
  const dialog = await screen.findByRole('dialog');
  expect((within(dialog).getByLabelText('Subject lines — one per line (rotated per company)') as HTMLTextAreaElement).value).toBe('Mine');
  const body = within(dialog).getByLabelText('Initial email body') as HTMLTextAreaElement;
  expect(body.value).toBe('Own first');
  await user.type(body, '!');
  await user.click(within(dialog).getByRole('button', { name: 'Save template' }));
  await waitFor(() => expect(server.to('PATCH /growth/campaigns/c1')).toHaveLength(1));
  expect(server.to('PATCH /growth/campaigns/c1')[0]!.body).toEqual({
    subjectTemplates: ['Mine'], bodyTemplate: 'Own first!', sequenceSteps: [{ delayDays: 0, body: 'Own first!' }, { delayDays: 5, body: 'Own second' }],
  });
});

it('"Send batch" toasts the queued count and, apart, the skipped companies', async () => {
  serve(CAMPAIGN, { 'POST /growth/campaigns/c1/send-template': answer(200, { queued: 3, skippedNoEmail: 2 }) });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  await user.click(await screen.findByRole('button', { name: 'Send batch' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['3 emails queued — sending one every 15s']));
  expect(toasts.of('info')).toEqual(['2 companies skipped — no email extracted yet']);
  toasts.stop();
});

it('"Run discovery" toasts and reads the campaign and its companies again', async () => {
  const server = serve(CAMPAIGN, { 'POST /growth/campaigns/c1/discover': answer(200, CAMPAIGN.discoveryRuns![0]) });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  await waitFor(() => expect(server.to('GET /growth/companies')).toHaveLength(1));
  await user.click(await screen.findByRole('button', { name: 'Run discovery' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Discovery started']));
  await waitFor(() => expect(server.to('GET /growth/companies')).toHaveLength(2));
  expect(server.to('GET /growth/campaigns/c1').length).toBeGreaterThanOrEqual(2);
  toasts.stop();
});
