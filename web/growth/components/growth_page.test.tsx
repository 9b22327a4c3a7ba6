import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { initialAppState, useAppStore } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../app/testing';
import type { GrowthCompany } from '../types';
import { GrowthEnginePage } from './growth_page';

const memberWith = (...permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: 'org-1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});

function show(user: PermissionUser, growthTab: string | null) {
  useAppStore.setState({ ...initialAppState(), activeView: 'growth', growthTab });
  const wrap = (ui: ReactNode) => <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>{ui}</QueryClientProvider>;
  return render(wrap(<PermissionProvider user={user}><GrowthEnginePage /></PermissionProvider>));
}

const company = (n: number, extra: Partial<GrowthCompany> = {}): GrowthCompany =>
  ({
    id: `gco-${n}`, name: `Company ${n}`, website: `https://c${n}.example/`, domain: `c${n}.example`, industry: 'Software', country: 'India', city: 'Pune',
    employeeCount: null, employeeCountMin: 10, employeeCountMax: 50, employeeCountConfidence: 'ESTIMATED', stage: 'QUALIFIED', icpScore: 80, growthScore: 40,
    signals: [], _count: { signals: 0 }, owner: null, ownerId: null, campaign: null, campaignId: null, reviewRequired: false, source: 'google_places',
    lastActivityAt: null, createdAt: '2026-01-01T00:00:00Z', contacts: [], ...extra,
  }) as GrowthCompany;

const page = (items: GrowthCompany[], p = 1, total = items.length, totalPages = 1) => answer(200, { items, total, page: p, totalPages });

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

it('a member holding only growth.settings.manage sees the three settings entries alone and an empty main area', () => {
  show(memberWith('growth.access', 'growth.settings.manage'), null);
  const nav = screen.getAllByRole('navigation', { name: 'Growth Engine' })[0]!;
  expect(within(nav).getAllByRole('button').map((b) => b.textContent)).toEqual(['AI settings', 'Email', 'Data sources']);
  expect(screen.getByRole('main').textContent).toBe('');
});

it('shows the red counters of open review items and messages waiting for approval', async () => {
  installFakeRoutes({
    'GET /growth/review': page([], 1, 4),
    'GET /growth/outreach/messages': page([], 1, 0),
  });
  show(memberWith('growth.review.view', 'growth.outreach.view'), 'review');
  const nav = screen.getAllByRole('navigation', { name: 'Growth Engine' })[0]!;
  await waitFor(() => expect(within(nav).getByRole('button', { name: /Manual Review/ }).textContent).toBe('Manual Review4'));
  expect(within(nav).getByRole('button', { name: /Outreach/ }).textContent).toBe('Outreach');
});

it('opens companies with the hand-off of "View all" (ICP ≥ 75) and pages in 25s, returning to page 1 on a search', async () => {
  let release = () => {};
  const searched = new Promise<void>((resolve) => (release = resolve));
  const server = installFakeRoutes({
    'GET /growth/companies': async (req) => {
      const q = new URL(`http://x${req.path}`).searchParams;
      const p = Number(q.get('page'));
      if (q.get('q')) await searched;
      return page([company(p * 100)], p, 60, 3);
    },
    'GET /growth/companies/facets': answer(200, { industries: ['Software'], countries: ['India'] }),
  });
  const user = userEvent.setup();
  const { GrowthLink } = await import('./growth_link');
  render(<GrowthLink to="/companies?icpMin=75">View all</GrowthLink>);
  await user.click(screen.getByText('View all'));
  expect(useAppStore.getState().growthTab).toBe('companies?icpMin=75');
  render(
    <QueryClientProvider client={new QueryClient()}>
      <PermissionProvider user={memberWith('growth.company.view')}>
        <GrowthEnginePage />
      </PermissionProvider>
    </QueryClientProvider>,
  );
  expect(await screen.findByText('Company 100')).toBeTruthy();
  expect(server.to('GET /growth/companies')[0]!.path).toBe('/growth/companies?icpMin=75&sort=icpScore&order=desc&page=1&pageSize=25');
  expect((screen.getByLabelText('ICP score ≥') as HTMLInputElement).value).toBe('75');
  expect(screen.getByText('60 companies in the database')).toBeTruthy();
  await user.click(screen.getByLabelText('Next page'));
  await user.click(screen.getByLabelText('Next page'));
  expect(await screen.findByText('Company 300')).toBeTruthy();
  expect(screen.getByText('Page 3 of 3 · 60 companies')).toBeTruthy();
  expect((screen.getByLabelText('Next page') as HTMLButtonElement).disabled).toBe(true);
  await user.type(screen.getByLabelText('Search companies'), 'x');
  // The old rows stay while the first page of the search loads.
  await waitFor(() => expect(server.sent.at(-1)!.path).toContain('q=x'));
  expect(screen.getByText('Company 300')).toBeTruthy();
  release();
  expect(await screen.findByText('Company 100')).toBeTruthy();
  expect(server.sent.at(-1)!.path).toContain('q=x');
  expect(server.sent.at(-1)!.path).toContain('page=1&');
});

it('a later visit from the navigation starts without the handed-over filter', async () => {
  const server = installFakeRoutes({ 'GET /growth/companies': page([company(1)]), 'GET /growth/companies/facets': answer(200, { industries: [], countries: [] }) });
  show(memberWith('growth.company.view'), 'companies');
  expect(await screen.findByText('Company 1')).toBeTruthy();
  expect(server.to('GET /growth/companies')[0]!.path).toBe('/growth/companies?sort=icpScore&order=desc&page=1&pageSize=25');
});

it('marks the selected companies Ready in bulk, keeping selections across pages, then empties the selection', async () => {
  const server = installFakeRoutes({
    'GET /growth/companies': (req) => {
      const p = Number(new URL(`http://x${req.path}`).searchParams.get('page'));
      return page([company(p * 10 + 1), company(p * 10 + 2)], p, 4, 2);
    },
    'GET /growth/companies/facets': answer(200, { industries: [], countries: [] }),
    'POST /growth/companies/bulk': answer(200, { updated: 2 }),
  });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show(memberWith('growth.company.view', 'growth.company.edit'), 'companies');
  await screen.findByText('Company 11');
  await user.click(screen.getAllByLabelText('Select row')[0]!);
  await user.click(screen.getByLabelText('Next page'));
  await screen.findByText('Company 21');
  await user.click(screen.getAllByLabelText('Select row')[1]!);
  expect(screen.getByText('2 selected')).toBeTruthy();
  await user.click(screen.getByRole('button', { name: 'Mark Ready' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Bulk action applied']));
  expect(server.to('POST /growth/companies/bulk')[0]!.body).toEqual({ ids: ['gco-11', 'gco-22'], action: 'stage', stage: 'READY' });
  expect(screen.queryByText('2 selected')).toBeNull();
  toasts.stop();
});

it('shows two signal badges and "+1" for a third, the estimated range and the review warning', async () => {
  const signals = ['HIRING', 'FUNDING'].map((type, i) => ({ id: `s${i}`, type, value: '', confidence: 1, source: null, sourceUrl: null, detectedAt: '', expiresAt: null }));
  installFakeRoutes({
    'GET /growth/companies': page([company(1, { signals, _count: { signals: 3 }, reviewRequired: true, reviewReasons: ['No email', 'Unverified size'] })]),
    'GET /growth/companies/facets': answer(200, { industries: [], countries: [] }),
  });
  show(memberWith('growth.company.view'), 'companies');
  const row = (await screen.findByText('Company 1')).closest('tr')!;
  expect(within(row).getByText('Hiring')).toBeTruthy();
  expect(within(row).getByText('Recently funded')).toBeTruthy();
  expect(within(row).getByText('+1')).toBeTruthy();
  expect(within(row).getByText(/~10–50/)).toBeTruthy();
  expect(within(row).getByLabelText('Needs review').getAttribute('title')).toBe('No email, Unverified size');
});

it('adds a company manually: disabled without a name, the country may be emptied', async () => {
  const server = installFakeRoutes({
    'GET /growth/companies': page([]),
    'GET /growth/companies/facets': answer(200, { industries: [], countries: [] }),
    'POST /growth/companies': answer(201, { id: 'new' }),
  });
  const user = userEvent.setup();
  show(memberWith('growth.company.view', 'growth.company.create'), 'companies');
  expect(await screen.findByText('No companies match')).toBeTruthy();
  await user.click(screen.getByRole('button', { name: 'Add company' }));
  const dialog = screen.getByRole('dialog');
  const add = within(dialog).getByRole('button', { name: 'Add company' }) as HTMLButtonElement;
  expect(add.disabled).toBe(true);
  await user.type(within(dialog).getByLabelText('Company name *'), 'Prospect One');
  await user.clear(within(dialog).getByLabelText('Country'));
  await user.click(add);
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  expect(server.to('POST /growth/companies')[0]!.body).toEqual({ name: 'Prospect One', website: '', industry: '', country: '' });
});
