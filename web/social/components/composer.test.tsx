import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { initialAppState, useAppStore } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../app/testing';
import type { SocialAccount, SocialMediaAsset, SocialPost } from '../types';
import { SocialEnginePage } from './social_page';

const memberWith = (...permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: 'org-1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});
const WRITER = memberWith('social.post.create', 'social.post.edit', 'social.post.submit', 'social.post.schedule', 'social.post.publish', 'social.post.view');

const account = (id: string, provider: string, displayName: string, maxCaptionLength: number): SocialAccount => ({
  id, provider, displayName, handle: id, accountType: 'page', status: 'active', providerAccountId: id, capabilities: { maxCaptionLength },
});
const ACCOUNTS = [account('a-x', 'x', 'Company on X', 280), account('a-ig', 'instagram', 'company.gram', 2200), account('a-fb', 'facebook', 'Company on Facebook', 63206)];
const asset = (i: number): SocialMediaAsset => ({ id: `m${i}`, fileId: `f${i}`, name: `photo-${i}.png`, mimeType: 'image/png', size: 1000, createdAt: '2026-01-01T00:00:00Z' });

const postOf = (body: Record<string, unknown>, version: number, status = 'draft'): SocialPost =>
  ({
    id: 'p1', status, ownerId: 'u1', createdAt: '', updatedAt: '', currentVersion: version, approvals: [],
    versions: [{ caption: body.caption as string, hashtags: [], mediaAssetIds: (body.mediaAssetIds as string[]) ?? [], platformVariants: {} }],
    targets: ((body.accountIds as string[]) ?? []).map((accountId) => ({ id: `t-${accountId}`, accountId, status: 'pending' })),
  }) as SocialPost;

function fakeServer(extra: Record<string, Parameters<typeof installFakeRoutes>[0][string]> = {}) {
  let version = 0;
  return installFakeRoutes({
    'GET /organisations': answer(200, [{ id: 'org-1', name: 'Acme Corp', timezone: 'Asia/Kolkata' }]),
    'GET /social/accounts': answer(200, ACCOUNTS),
    'GET /social/accounts/providers': answer(200, [{ provider: 'tiktok', configured: true }]),
    'GET /social/campaigns': answer(200, []),
    'GET /social/media': answer(200, Array.from({ length: 12 }, (_, i) => asset(i + 1))),
    'POST /social/posts': (r) => answer(200, postOf(r.body as Record<string, unknown>, (version = 1))),
    'PATCH /social/posts/p1': (r) => answer(200, postOf(r.body as Record<string, unknown>, ++version)),
    'POST /social/posts/p1/schedule': (r) => answer(200, { ...postOf({ caption: '' }, version, 'scheduled'), ...(r.body as object) }),
    'POST /social/posts/p1/submit': answer(200, postOf({ caption: '' }, 1, 'pending_approval')),
    'POST /social/posts/ai/assist': answer(200, { status: 'ok', text: '  Big news ✨  ' }),
    ...extra,
  });
}

function show(user: PermissionUser = WRITER) {
  useAppStore.setState({ ...initialAppState(), activeView: 'social', socialTab: 'compose' });
  const wrap = (ui: ReactNode) => <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>{ui}</QueryClientProvider>;
  return render(wrap(<PermissionProvider user={user}><SocialEnginePage /></PermissionProvider>));
}

const caption = () => screen.getByLabelText('Caption') as HTMLTextAreaElement;
const count = () => screen.getByTestId('caption-count').textContent;
const chip = (name: string) => within(screen.getByRole('group', { name: 'Platforms' })).getByRole('button', { name });
const stepTab = (name: RegExp) => within(screen.getByRole('tablist', { name: 'Steps' })).getByRole('tab', { name });

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

it('counts the caption against the smallest limit of the chosen accounts, and offers unconnected platforms disabled', async () => {
  fakeServer();
  show();
  await userEvent.click(await screen.findByRole('button', { name: 'X (Twitter)' }));
  await userEvent.click(chip('Instagram'));
  await userEvent.type(caption(), 'Hello #launch');
  expect(count()).toBe('13/280');
  expect(within(screen.getByTestId('preview-caption')).getByText('#launch')).toBeTruthy();
  await userEvent.click(chip('X (Twitter)'));
  expect(count()).toBe('13/2200');
  await userEvent.click(chip('Instagram'));
  expect(count()).toBe('13/3000');
  expect((chip('tiktok') as HTMLButtonElement).disabled).toBe(true);
  expect(chip('tiktok').title).toBe('tiktok — connect an account first');
});

it('saves a second draft as a new version of the same post, with the hashtags of the caption', async () => {
  const server = fakeServer();
  const toasts = recordToasts();
  show();
  await userEvent.click(await screen.findByRole('button', { name: 'X (Twitter)' }));
  await userEvent.type(caption(), 'Launch #Launch #launch #Launch');
  await userEvent.click(screen.getByRole('button', { name: 'Save as Draft' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Draft saved']));
  await userEvent.click(screen.getByRole('button', { name: 'Save as Draft' }));
  await waitFor(() => expect(server.to('PATCH /social/posts/p1')).toHaveLength(1));
  expect(server.to('POST /social/posts')).toHaveLength(1);
  expect(server.to('POST /social/posts')[0]!.body).toEqual({ caption: 'Launch #Launch #launch #Launch', accountIds: ['a-x'], mediaAssetIds: [], hashtags: ['Launch', 'launch'] });
  await userEvent.click(stepTab(/Schedule/));
  expect(await screen.findByText('Draft saved · status draft · v2')).toBeTruthy();
});

it('"Schedule Post" without a time moves to the Schedule step and sends nothing; with one it is read in the organisation zone', async () => {
  const server = fakeServer();
  const toasts = recordToasts();
  show();
  await userEvent.click(await screen.findByRole('button', { name: 'X (Twitter)' }));
  await userEvent.type(caption(), 'Soon');
  await userEvent.click(screen.getByRole('button', { name: 'Schedule Post' }));
  expect(toasts.of('error')).toEqual(['Pick a date & time on the Schedule step first']);
  expect(stepTab(/Schedule/).getAttribute('aria-selected')).toBe('true');
  expect(server.sent.filter((s) => s.method !== 'GET')).toEqual([]);
  const when = await screen.findByLabelText('Date & time (Asia/Kolkata)');
  await userEvent.type(when, '2026-03-02T09:00');
  await userEvent.click(screen.getByRole('button', { name: 'Schedule Post' }));
  await waitFor(() => expect(server.to('POST /social/posts/p1/schedule')).toHaveLength(1));
  expect(server.to('POST /social/posts/p1/schedule')[0]!.body).toEqual({ scheduledAt: '2026-03-02T03:30:00.000Z', timezone: 'Asia/Kolkata' });
  await waitFor(() => expect(toasts.of('success')).toEqual(['Post scheduled']));
});

it('shows a refused action\'s message and keeps the saved post for the next try', async () => {
  const server = fakeServer({ 'POST /social/posts/p1/submit': answer(409, { message: 'A pending approval post cannot be changed this way.' }) });
  const toasts = recordToasts();
  show();
  await userEvent.type(await screen.findByLabelText('Caption'), 'Hi');
  await userEvent.click(screen.getByRole('button', { name: 'More publishing actions' }));
  await userEvent.click(await screen.findByRole('menuitem', { name: 'Submit for approval' }));
  await waitFor(() => expect(toasts.of('error')).toEqual(['A pending approval post cannot be changed this way.']));
  await userEvent.click(screen.getByRole('button', { name: 'Save as Draft' }));
  await waitFor(() => expect(server.to('PATCH /social/posts/p1')).toHaveLength(1));
});

it('the AI rephrases only a written caption, and writes one from the launch prompt when the caption is empty', async () => {
  const server = fakeServer();
  const toasts = recordToasts();
  show();
  await userEvent.click(await screen.findByRole('button', { name: 'Rephrase my content' }));
  expect(toasts.of('error')).toEqual(['Write a caption first to rephrase']);
  expect(server.to('POST /social/posts/ai/assist')).toHaveLength(0);
  await userEvent.click(screen.getByRole('button', { name: 'Generate' }));
  expect(server.to('POST /social/posts/ai/assist')).toHaveLength(0);
  await userEvent.click(screen.getByRole('button', { name: 'Generate with AI' }));
  await waitFor(() => expect(caption().value).toBe('Big news ✨'));
  expect(server.to('POST /social/posts/ai/assist')[0]!.body).toEqual({ kind: 'caption', prompt: 'Product launch announcement' });
  expect(toasts.of('success')).toEqual(['Caption generated']);
  await userEvent.click(screen.getByRole('button', { name: 'Rephrase my content' }));
  await waitFor(() => expect(server.to('POST /social/posts/ai/assist')).toHaveLength(2));
  expect(server.to('POST /social/posts/ai/assist')[1]!.body).toEqual({ kind: 'rephrase', prompt: 'Big news ✨', context: 'Big news ✨' });
});

it('inserts an emoji at the cursor and a template replaces the caption', async () => {
  fakeServer();
  show();
  const box = await screen.findByLabelText('Caption');
  await userEvent.type(box, 'Hello world');
  await userEvent.pointer({ target: box, offset: 5, keys: '[MouseLeft]' });
  await userEvent.click(screen.getByRole('button', { name: 'Emoji' }));
  await userEvent.click(within(screen.getByRole('group', { name: 'Emoji' })).getByRole('button', { name: '🚀' }));
  expect(caption().value).toBe('Hello🚀 world');
  await userEvent.click(screen.getByRole('button', { name: 'Load Template' }));
  await userEvent.click(await screen.findByRole('menuitem', { name: 'Event promotion' }));
  expect(caption().value).toBe('Join us at {event} on {date}!\n\nRegister here: {link}\n\n#Event #SaveTheDate');
});

it('picks media in order, keeps at most ten and hides "Add Media" at ten', async () => {
  const server = fakeServer();
  show();
  await userEvent.click(await screen.findByRole('button', { name: /Add Media/ }));
  const dialog = await screen.findByRole('dialog', { name: 'Select Media' });
  await userEvent.click(within(dialog).getByRole('button', { name: /photo-2\.png/ }));
  await userEvent.click(within(dialog).getByRole('button', { name: /photo-1\.png/ }));
  expect(within(dialog).getByText('1. photo-2.png')).toBeTruthy();
  expect(within(dialog).getByText('2 assets attached — order is preserved on publish.')).toBeTruthy();
  for (let i = 3; i <= 12; i++) await userEvent.click(within(dialog).getByRole('button', { name: new RegExp(`photo-${i}\\.png`) }));
  expect(within(dialog).getByText('10 assets attached — order is preserved on publish.')).toBeTruthy();
  await userEvent.keyboard('{Escape}');
  expect(screen.queryByRole('button', { name: /Add Media/ })).toBeNull();
  await userEvent.click(screen.getByRole('button', { name: 'Save as Draft' }));
  await waitFor(() => expect(server.to('POST /social/posts')).toHaveLength(1));
  expect((server.to('POST /social/posts')[0]!.body as { mediaAssetIds: string[] }).mediaAssetIds).toEqual(['m2', 'm1', 'm3', 'm4', 'm5', 'm6', 'm7', 'm8', 'm9', 'm10']);
});

it('validates the targets after saving and lists each one', async () => {
  fakeServer({
    'GET /social/posts/p1/validate': answer(200, [
      { targetId: 't-a-x', provider: 'x', displayName: 'Company on X', ok: false, errors: ['Caption is 300 characters; Company on X allows 280', 'Too many links'] },
      { targetId: 't-a-fb', provider: 'facebook', displayName: 'Company on Facebook', ok: true, errors: [] },
    ]),
  });
  show(memberWith('social.post.create', 'social.post.edit'));
  await userEvent.click(await screen.findByRole('button', { name: 'X (Twitter)' }));
  await userEvent.click(stepTab(/Review/));
  expect(screen.getByText('Accounts: 1 (X (Twitter))')).toBeTruthy();
  expect(screen.getByText('Schedule: Not set')).toBeTruthy();
  expect(screen.queryByRole('button', { name: 'Submit for Approval' })).toBeNull();
  expect(screen.queryByRole('button', { name: 'Publish Now' })).toBeNull();
  await userEvent.click(screen.getByRole('button', { name: 'Validate targets' }));
  expect(await screen.findByText('x · Company on X: Caption is 300 characters; Company on X allows 280; Too many links')).toBeTruthy();
  expect(screen.getByText('facebook · Company on Facebook: Ready to publish')).toBeTruthy();
});
