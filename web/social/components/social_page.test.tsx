import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { initialAppState, useAppStore } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import type { SocialPost } from '../types';
import { SocialEnginePage } from './social_page';

const memberWith = (...permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: 'org-1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});

function show(user: PermissionUser, socialTab: string | null) {
  useAppStore.setState({ ...initialAppState(), activeView: 'social', socialTab });
  const wrap = (ui: ReactNode) => <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>{ui}</QueryClientProvider>;
  return render(wrap(<PermissionProvider user={user}><SocialEnginePage /></PermissionProvider>));
}

const sideNav = () => screen.getAllByRole('navigation', { name: 'Social Engine' })[0]!;

const post = (n: number, status = 'draft'): SocialPost =>
  ({
    id: `p${n}`, title: `Post ${n}`, status, ownerId: 'u1', createdAt: '2026-01-01T00:00:00Z', updatedAt: '2026-01-01T00:00:00Z', currentVersion: 1,
    versions: [{ caption: `Caption ${n}`, hashtags: [], mediaAssetIds: [], platformVariants: {} }], targets: [{ id: `t${n}`, accountId: 'a1', provider: 'x', status: 'pending' }], approvals: [],
  }) as SocialPost;

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

it('a member with only social.post.create sees "Content" holding "Compose" alone and lands on it', () => {
  show(memberWith('social.access', 'social.post.create'), null);
  expect(within(sideNav()).getAllByRole('button').map((b) => b.textContent)).toEqual(['Content', 'Compose']);
  expect(within(sideNav()).getByRole('button', { name: 'Compose' }).getAttribute('aria-current')).toBe('page');
});

it('says so when no entry is visible', () => {
  show(memberWith('social.access'), null);
  expect(screen.getByText('You do not have permission to view the Social Engine.')).toBeTruthy();
});

it('folds the "Content" group and shows the badges of pending approvals and open conversations', async () => {
  installFakeRoutes({
    'GET /social/approvals': answer(200, [{ id: 'ap1' }, { id: 'ap2' }]),
    'GET /social/inbox/conversations': answer(200, ['open', 'open', 'open', 'assigned', 'resolved', 'resolved'].map((status, i) => ({ id: `c${i}`, status }))),
  });
  show(memberWith('social.post.*', 'social.inbox.view'), 'calendar');
  await waitFor(() => expect(within(sideNav()).getByRole('button', { name: /Approvals/ }).textContent).toBe('Approvals2'));
  await waitFor(() => expect(within(sideNav()).getByRole('button', { name: /Social Inbox/ }).textContent).toBe('Social Inbox4'));
  await userEvent.click(within(sideNav()).getByRole('button', { name: 'Content' }));
  expect(within(sideNav()).queryByRole('button', { name: 'All Posts' })).toBeNull();
});

it('shows the workspace overview figures', async () => {
  installFakeRoutes({
    'GET /social/overview': answer(200, { counts: { draft: 3, scheduled: 2 }, upcoming: [], recentFailures: [{ id: 't1', account: { displayName: 'Company Page' }, lastError: null }] }),
    'GET /social/accounts': answer(200, []),
    'GET /social/posts': answer(200, []),
  });
  show(memberWith('social.dashboard.view', 'social.post.view'), 'overview');
  expect(await screen.findByText('5')).toBeTruthy();
  expect(screen.getByText('Connected Accounts (0)')).toBeTruthy();
  expect(screen.getByText('No accounts connected yet.')).toBeTruthy();
  expect(screen.getByText('Company Page: failed')).toBeTruthy();
  expect(screen.getByText('Published: 0 · Failed: 0 · Scheduled: 2 · Awaiting approval: 0')).toBeTruthy();
});

it('lists all posts in pages of ten, filters by status and says when nothing matches', async () => {
  installFakeRoutes({
    'GET /social/posts': answer(200, Array.from({ length: 12 }, (_, i) => post(i + 1, i === 0 ? 'published' : 'draft'))),
    'GET /social/media': answer(200, []),
  });
  show(memberWith('social.post.view'), 'posts');
  expect(await screen.findByText('Showing 1–10 of 12 posts')).toBeTruthy();
  await userEvent.selectOptions(screen.getByRole('combobox', { name: 'All Status' }), 'published');
  expect(await screen.findByText('Showing 1–1 of 1 posts')).toBeTruthy();
  await userEvent.selectOptions(screen.getByRole('combobox', { name: 'All Status' }), 'failed');
  expect(await screen.findByText('No posts match the current filters.')).toBeTruthy();
  expect(screen.queryByRole('button', { name: 'Create Post' })).toBeNull();
});
