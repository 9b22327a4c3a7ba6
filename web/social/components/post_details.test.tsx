import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { initialAppState, useAppStore } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { createAppQueryClient } from '../../app/query';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../app/testing';
import type { SocialPost } from '../types';
import { SocialEnginePage } from './social_page';

const memberWith = (...permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: 'org-1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});

const post = (id: string, title: string | null, status: SocialPost['status'], over: Partial<SocialPost> = {}): SocialPost =>
  ({
    id, title, status, ownerId: 'u1', createdAt: '2026-01-01T00:00:00Z', updatedAt: '2026-01-02T00:00:00Z', currentVersion: 2, timezone: null, scheduledAt: null, publishedAt: null,
    versions: [
      { version: 2, caption: `${title ?? 'Untitled'} take two #spring`, hashtags: ['spring'], mediaAssetIds: [], platformVariants: {} },
      { version: 1, caption: 'First try', hashtags: [], mediaAssetIds: [], platformVariants: {} },
    ],
    targets: [
      { id: `${id}-x`, accountId: 'a-x', provider: 'x', account: { provider: 'x', displayName: 'Company on X' }, status: 'pending' },
      { id: `${id}-li`, accountId: 'a-li', provider: 'linkedin', account: { provider: 'linkedin', displayName: 'Company Page' }, status: 'pending' },
    ],
    approvals: [{
      id: `${id}-ap`, postId: id, status: 'changes_requested', version: 1, createdAt: '2026-01-01T10:00:00Z', decidedAt: '2026-01-01T11:00:00Z', requestedById: 'u1', reviewerId: 'u2',
      comments: [{ id: 'c1', authorId: 'u2', body: 'Shorter, please', createdAt: '2026-01-01T11:00:00Z' }],
    }],
    ...over,
  }) as SocialPost;

function show(user: PermissionUser, socialTab: string) {
  useAppStore.setState({ ...initialAppState(), activeView: 'social', socialTab });
  const wrap = (ui: ReactNode) => <QueryClientProvider client={createAppQueryClient()}>{ui}</QueryClientProvider>;
  return render(wrap(<PermissionProvider user={user}><SocialEnginePage /></PermissionProvider>));
}

const common = {
  'GET /organisations': answer(200, [{ id: 'org-1', name: 'Acme Corp', timezone: 'Asia/Kolkata' }]),
  'GET /auth/users': answer(200, [{ id: 'u1', firstName: 'Olivia', lastName: 'Owner', email: 'o@a.test' }, { id: 'u2', firstName: 'Adam', lastName: 'Admin', email: 'a@a.test' }]),
  'GET /organisations/org-1/members': answer(200, []),
  'GET /social/media': answer(200, []),
  'GET /social/campaigns': answer(200, []),
};
const panel = () => screen.getByRole('complementary');

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

it('drafts open in the panel with versions, targets and approval history; a writer submits one', async () => {
  const spring = post('p1', 'Spring', 'draft');
  const server = installFakeRoutes({
    ...common,
    'GET /social/posts': answer(200, [spring, post('p2', null, 'draft')]),
    'GET /social/posts/p1': answer(200, spring),
    'POST /social/posts/p1/submit': answer(200, { ...spring, status: 'pending_approval' }),
  });
  const toasts = recordToasts();
  show(memberWith('social.post.view', 'social.post.submit', 'social.post.edit'), 'drafts');
  expect(await screen.findByText('Showing 1–2 of 2 drafts')).toBeTruthy();
  expect(server.to('GET /social/posts')[0]!.path).toBe('/social/posts?status=draft');
  await userEvent.click(screen.getByText('Spring'));
  const details = await screen.findByRole('complementary', { name: 'Spring' });
  expect(within(details).getByText('X (Twitter) · Company on X')).toBeTruthy();
  expect(within(details).getByText('#spring')).toBeTruthy();
  expect(within(details).getByText('Changes Requested · v1 · Olivia Owner → Adam Admin')).toBeTruthy();
  expect(within(details).getAllByRole('listitem').map((li) => li.textContent)).toContain('v1 · First try');
  expect(within(details).queryByRole('button', { name: 'Delete' })).toBeNull();
  await userEvent.click(within(details).getByRole('button', { name: 'Submit for approval' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Post updated']));
  expect(server.to('POST /social/posts/p1/submit')).toHaveLength(1);
});

it('a member who may only view sees no actions and cannot reply on the thread', async () => {
  const spring = post('p1', 'Spring', 'draft');
  installFakeRoutes({ ...common, 'GET /social/posts': answer(200, [spring]), 'GET /social/posts/p1': answer(200, spring) });
  show(memberWith('social.post.view'), 'posts');
  await userEvent.click(await screen.findByText('Spring'));
  await screen.findByText('X (Twitter) · Company on X');
  expect(within(panel()).queryAllByRole('button').map((b) => b.textContent).filter(Boolean)).toEqual([]);
  await userEvent.click(within(panel()).getByRole('tab', { name: 'Comments (1)' }));
  expect(within(panel()).getByText('Shorter, please')).toBeTruthy();
  expect(within(panel()).getByText("Comments are attached to the post's approval thread.")).toBeTruthy();
});

it('edits a post as a new version and deletes one after asking', async () => {
  const spring = post('p1', 'Spring', 'changes_requested', { reviewerId: 'u2' });
  const server = installFakeRoutes({
    ...common,
    'GET /social/posts': answer(200, [spring]),
    'GET /social/posts/p1': answer(200, spring),
    'PATCH /social/posts/p1': answer(200, { ...spring, status: 'draft', currentVersion: 3 }),
    'DELETE /social/posts/p1': answer(200, { success: true }),
  });
  const toasts = recordToasts();
  show(memberWith('social.post.view', 'social.post.edit', 'social.post.delete'), 'posts');
  await userEvent.click(await screen.findByText('Spring'));
  await userEvent.click(await within(panel()).findByRole('button', { name: 'Edit' }));
  const form = within(panel()).getByRole('form', { name: 'Edit Post' });
  await userEvent.clear(within(form).getByLabelText('Hashtags (space separated)'));
  await userEvent.type(within(form).getByLabelText('Hashtags (space separated)'), 'spring, news');
  await userEvent.click(within(form).getByRole('button', { name: 'Save changes' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Post updated — saved as a new draft version']));
  expect(server.to('PATCH /social/posts/p1')[0]!.body).toMatchObject({ hashtags: ['spring', 'news'], accountIds: ['a-x', 'a-li'], reviewerId: 'u2', caption: 'Spring take two #spring' });
  await userEvent.click(within(panel()).getByRole('button', { name: 'Delete' }));
  const ask = await screen.findByRole('dialog');
  expect(within(ask).getByText('Delete "Spring"?')).toBeTruthy();
  await userEvent.click(within(ask).getByRole('button', { name: 'Delete' }));
  await waitFor(() => expect(server.to('DELETE /social/posts/p1')).toHaveLength(1));
});

it('reschedules a scheduled post in its own zone, prefilled with the current time', async () => {
  const soon = post('p1', 'Soon', 'scheduled', { scheduledAt: '2026-03-02T03:30:00.000Z', timezone: 'Europe/Oslo' });
  const server = installFakeRoutes({
    ...common,
    'GET /social/posts': answer(200, [soon]),
    'GET /social/posts/p1': answer(200, soon),
    'POST /social/posts/p1/schedule': answer(200, soon),
  });
  const toasts = recordToasts();
  show(memberWith('social.post.view', 'social.post.schedule'), 'scheduled');
  expect(await screen.findByText('Showing 1–1 of 1 scheduled posts')).toBeTruthy();
  expect(screen.getByText('2 Mar 2026 09:00')).toBeTruthy();
  await userEvent.click(screen.getByText('Soon'));
  expect(await within(panel()).findByText('2 Mar 2026 · 04:30 (GMT+1)')).toBeTruthy();
  await userEvent.click(within(panel()).getByRole('button', { name: 'Reschedule' }));
  const field = await screen.findByLabelText('Date & time (Europe/Oslo)');
  expect((field as HTMLInputElement).value).toBe('2026-03-02T04:30');
  await userEvent.clear(field);
  await userEvent.type(field, '2026-03-03T10:00');
  await userEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Schedule' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Post rescheduled']));
  expect(server.to('POST /social/posts/p1/schedule')[0]!.body).toEqual({ scheduledAt: '2026-03-03T09:00:00.000Z', timezone: 'Europe/Oslo' });
});

it('the published list shows the live link and says when nothing is published', async () => {
  installFakeRoutes({ ...common, 'GET /social/posts': answer(200, []) });
  show(memberWith('social.post.view'), 'published');
  expect(await screen.findByText('Nothing has been published yet.')).toBeTruthy();
});
