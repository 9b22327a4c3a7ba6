import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { initialAppState, useAppStore } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { createAppQueryClient } from '../../app/query';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import type { SocialPost } from '../types';
import { SocialEnginePage } from './social_page';

const viewer: PermissionUser = { id: 'u1', organisationId: 'org-1', permissions: ['social.post.view'], dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member' };

const post = (id: string, title: string, scheduledAt: string, status: SocialPost['status'] = 'scheduled'): SocialPost =>
  ({
    id, title, status, scheduledAt, ownerId: 'u1', createdAt: '', updatedAt: '', currentVersion: 1, approvals: [],
    versions: [{ caption: '', hashtags: [], mediaAssetIds: [], platformVariants: {} }], targets: [{ id: `${id}-t`, accountId: 'a', provider: 'x', status: 'pending' }],
  }) as SocialPost;

function show() {
  useAppStore.setState({ ...initialAppState(), activeView: 'social', socialTab: 'calendar' });
  const wrap = (ui: ReactNode) => <QueryClientProvider client={createAppQueryClient()}>{ui}</QueryClientProvider>;
  return render(wrap(<PermissionProvider user={viewer}><SocialEnginePage /></PermissionProvider>));
}

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date('2026-03-04T06:00:00Z'));
});
afterEach(() => vi.useRealTimers());

it('places a post in the organisation zone on the week grid and stacks a busy day in the month', async () => {
  const monday = post('p1', 'Late launch', '2026-03-01T20:00:00Z', 'approved');
  const busy = Array.from({ length: 5 }, (_, i) => post(`b${i}`, `Busy ${i}`, `2026-03-18T0${i + 3}:00:00Z`));
  const server = installFakeRoutes({
    'GET /organisations': answer(200, [{ id: 'org-1', name: 'Acme', timezone: 'Asia/Kolkata' }]),
    'GET /social/accounts': answer(403, { message: 'Insufficient permissions' }),
    'GET /social/campaigns': answer(200, []),
    'GET /social/calendar': (r) => answer(200, r.path.includes('from=2026-03-01') ? [monday] : busy),
    'GET /social/posts/p1': answer(200, monday),
    'GET /social/media': answer(200, []),
  });
  show();
  expect(await screen.findByText('2 Mar – 8 Mar 2026')).toBeTruthy();
  const grid = await screen.findByRole('table', { name: '2 Mar – 8 Mar 2026' });
  expect(server.to('GET /social/calendar')[0]!.path).toBe('/social/calendar?from=2026-03-01T00%3A00%3A00.000Z&to=2026-03-10T00%3A00%3A00.000Z');
  const cell = within(grid).getByText('1:30 AM · Approved').closest('td')!;
  const headers = within(grid).getAllByRole('columnheader').map((h) => h.textContent);
  expect(headers[0]).toBe('GMT+5:30');
  expect(headers[[...cell.parentElement!.children].indexOf(cell)]).toBe('Mon 2');
  expect(within(grid).getAllByRole('rowheader')[0]!.textContent).toBe('1 AM');
  expect(screen.getByText('Scheduled Posts (1)')).toBeTruthy();
  await userEvent.click(within(grid).getByRole('button', { name: /Late launch/ }));
  expect(await screen.findByRole('complementary', { name: 'Late launch' })).toBeTruthy();

  await userEvent.click(screen.getByRole('tab', { name: 'Month' }));
  const day = await screen.findByRole('gridcell', { name: '2026-03-18' });
  expect(within(day).getAllByRole('button')).toHaveLength(3);
  expect(within(day).getByText('+2 more')).toBeTruthy();
  await waitFor(() => expect(server.to('GET /social/calendar').at(-1)!.path).toContain('from=2026-02-22'));
});
