import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../app/testing';
import type { GrowthCompany, GrowthContact } from '../types';
import { GrowthCompanyDetail } from './company_detail';

const COMPANY = {
  id: 'gco-1', name: 'Nimbus Labs', normalizedName: 'nimbuslabs', website: 'https://nimbus.example/', domain: 'nimbus.example', industry: null, country: 'India', city: 'Pune',
  employeeCount: null, employeeCountMin: 10, employeeCountMax: 50, employeeCountConfidence: 'ESTIMATED', stage: 'QUALIFIED', icpScore: 82, growthScore: 40,
  signals: [], owner: { id: 'u1', name: 'Adam Admin' }, ownerId: 'u1', campaign: null, campaignId: null, reviewRequired: false, source: 'manual', lastActivityAt: null,
  createdAt: '2026-01-01T00:00:00Z', contacts: [] as GrowthContact[], notes: [], activities: [], pipelineEvents: [],
  scores: [{ total: 45, components: { industryFit: { score: 25, max: 25 }, buyingSignals: { score: 0, max: 20 } } }],
} as unknown as GrowthCompany;

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

const show = () => render(<QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}><GrowthCompanyDetail id="gco-1" /></QueryClientProvider>);

function serve(company: GrowthCompany = COMPANY) {
  return installFakeRoutes({
    'GET /growth/companies/gco-1': answer(200, company),
    'GET /growth/users': answer(200, [{ id: 'u1', name: 'Adam Admin', email: 'a@x', role: 'admin', isActive: true, lastLoginAt: null }, { id: 'u2', name: 'Gone', email: 'g@x', role: 'member', isActive: false, lastLoginAt: null }]),
    'GET /growth/campaigns': answer(200, []),
    'PATCH /growth/companies/gco-1': answer(200, { ok: true }),
    'POST /growth/companies/gco-1/notes': answer(201, { ok: true }),
    'POST /growth/contacts': answer(201, { id: 'n' }),
  });
}

it('shows the header, the fallback facts and the score breakdown of the newest score', async () => {
  serve();
  show();
  expect(await screen.findByRole('heading', { level: 1, name: 'Nimbus Labs' })).toBeTruthy();
  expect(screen.getByText('Unknown industry · ~10–50 employees · Pune, India')).toBeTruthy();
  expect(screen.getByText('~10–50 employees (estimated)')).toBeTruthy();
  expect(screen.getByText('Score breakdown · 45/100')).toBeTruthy();
  expect(screen.getByText('industry Fit').parentElement!.querySelector('[data-tone]')!.getAttribute('data-tone')).toBe('success');
  expect(screen.getByText('buying Signals').parentElement!.querySelector('[data-tone]')!.getAttribute('data-tone')).toBe('gray');
});

it('adds a note by Enter only with text, then empties the field', async () => {
  const server = serve();
  const user = userEvent.setup();
  show();
  const field = await screen.findByLabelText('Note');
  await user.type(field, '   {Enter}');
  expect(server.to('POST /growth/companies/gco-1/notes')).toHaveLength(0);
  await user.clear(field);
  await user.type(field, 'Called the office{Enter}');
  await waitFor(() => expect(server.to('POST /growth/companies/gco-1/notes').map((s) => s.body)).toEqual([{ body: 'Called the office' }]));
  await waitFor(() => expect((field as HTMLInputElement).value).toBe(''));
});

it('offers active members as owners; "Unassigned" sends null; the campaign select\'s first option does nothing', async () => {
  const server = serve();
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  const owner = (await screen.findByLabelText('Owner')) as HTMLSelectElement;
  await waitFor(() => expect([...owner.options].map((o) => o.text)).toEqual(['Unassigned', 'Adam Admin']));
  await user.selectOptions(screen.getByLabelText('Campaign'), '');
  await user.selectOptions(owner, '');
  await waitFor(() => expect(server.to('PATCH /growth/companies/gco-1').map((s) => s.body)).toEqual([{ ownerId: null }]));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Owner updated']));
  toasts.stop();
});

it.each([
  ['the first contact becomes primary', [], true],
  ['a second one does not', [{ id: 'c1', name: 'Asha', isPrimary: true, isDecisionMaker: true, emailStatus: 'VERIFIED' } as GrowthContact], false],
])('%s', async (_name, contacts, primary) => {
  const server = serve({ ...COMPANY, contacts });
  const user = userEvent.setup();
  show();
  await user.click(await screen.findByRole('tab', { name: `People (${contacts.length})` }));
  const card = screen.getByText('Add contact manually').closest('section')!;
  const add = within(card).getByRole('button', { name: 'Add contact' }) as HTMLButtonElement;
  expect(add.disabled).toBe(true);
  await user.type(within(card).getByLabelText('Name *'), 'Ira Sen');
  await user.click(add);
  await waitFor(() => expect(server.to('POST /growth/contacts')[0]?.body).toEqual({ companyId: 'gco-1', name: 'Ira Sen', title: '', email: '', isDecisionMaker: true, isPrimary: primary }));
});

it('a failed load shows the header "Company" and Retry', async () => {
  installFakeRoutes({ 'GET /growth/companies/gco-1': answer(404, { message: 'Company not found' }) });
  show();
  expect(await screen.findByRole('button', { name: 'Retry' })).toBeTruthy();
  expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Company');
});
