import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { acceptConnectFlow, appDeepLinkTargets, handleDeepLinks } from '../../app/bridge';
import { initialAppState, useAppStore } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { createAppQueryClient } from '../../app/query';
import { answer, installFakeClock, installFakeRoutes, installFakeShell, installMemoryVault, recordToasts, removeFakeShell, resetFakes } from '../../app/testing';
import type { SocialAccount } from '../types';
import { SocialEnginePage } from './social_page';
import { pageNavigation } from './connect_flow';

const memberWith = (...permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: 'org-1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});
const MANAGER = memberWith('social.account.view', 'social.account.manage');

const account = (id: string, provider: string, status = 'active', statusReason: string | null = null): SocialAccount => ({
  id, provider, status, statusReason, displayName: `Acme ${provider}`, handle: `@acme-${provider}`, accountType: 'page', providerAccountId: id, capabilities: { maxCaptionLength: 100 }, lastSyncAt: null,
});

const CANDIDATES = {
  provider: 'youtube',
  accounts: [
    { providerAccountId: 'youtube-2001', displayName: 'Acme on YouTube', handle: '@acme', accountType: 'channel' },
    { providerAccountId: 'youtube-2002', displayName: 'Acme Careers on YouTube', handle: '@acme.careers', accountType: 'channel' },
  ],
};
const CONSENT_URL = 'http://localhost:3000/provider/social/consent/s1';

function routes(accounts: SocialAccount[] = [account('a1', 'x'), account('a2', 'instagram', 'token_expired', 'The provider token expired')]) {
  return installFakeRoutes({
    'GET /social/accounts': answer(200, accounts),
    'GET /social/accounts/providers': answer(200, [{ provider: 'x', configured: true }, { provider: 'youtube', configured: true }, { provider: 'instagram', configured: true }, { provider: 'pinterest', configured: false }]),
    'GET /organisations': answer(200, [{ id: 'org-1', name: 'Acme Corp' }]),
    'POST /social/accounts/youtube/connect': answer(200, { url: CONSENT_URL }),
    'POST /social/accounts/instagram/connect': answer(200, { url: CONSENT_URL }),
    'GET /social/accounts/connect/tok-1': answer(200, CANDIDATES),
    'POST /social/accounts/connect/tok-1/confirm': (r) => answer(200, (r.body as { providerAccountIds: string[] }).providerAccountIds.map((id) => account(id, 'youtube'))),
    'DELETE /social/accounts/connect/tok-1': answer(200, { success: true }),
    'DELETE /social/accounts/a1': answer(200, { success: true }),
  });
}

function show(user: PermissionUser) {
  useAppStore.setState({ ...initialAppState(), activeView: 'social', socialTab: 'accounts' });
  const wrap = (ui: ReactNode) => <QueryClientProvider client={createAppQueryClient()}>{ui}</QueryClientProvider>;
  return render(wrap(<PermissionProvider user={user}><SocialEnginePage /></PermissionProvider>));
}

const returnWith = (link: string) => act(() => handleDeepLinks([link], appDeepLinkTargets()));

beforeEach(() => {
  resetFakes();
  removeFakeShell();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
  // No connection left pending by an earlier test.
  acceptConnectFlow('social');
});

it('in the shell, connects through the system browser and the deep link back, keeping one of two returned accounts', async () => {
  const shell = installFakeShell();
  const server = routes();
  const toasts = recordToasts();
  show(MANAGER);
  await userEvent.click(await screen.findByRole('button', { name: /YouTube/ }));
  await userEvent.click(await screen.findByRole('button', { name: 'Connect with YouTube' }));
  await waitFor(() => expect(toasts.of('info')).toEqual(["Finish connecting in your browser — you'll be brought back to the app."]));
  expect(server.to('POST /social/accounts/youtube/connect')[0]!.body).toEqual({ client: 'desktop' });
  expect(shell.calls.find((c) => c.command === 'plugin:opener|open_url')?.args).toEqual({ url: CONSENT_URL });

  returnWith('zentrova-one://social/connect?status=select&connect=tok-1');
  const dialog = await screen.findByRole('dialog', { name: 'Choose accounts to connect' });
  expect(await within(dialog).findByText('YouTube returned 2 accounts — select which to link to Zentrova One.')).toBeTruthy();
  await userEvent.click(within(dialog).getByRole('checkbox', { name: /Acme Careers on YouTube/ }));
  await userEvent.click(within(dialog).getByRole('button', { name: 'Connect 1 account' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['1 account connected.']));
  expect(server.to('POST /social/accounts/connect/tok-1/confirm')[0]!.body).toEqual({ providerAccountIds: ['youtube-2001'] });
  expect(useAppStore.getState().pendingSocialConnectToken).toBeNull();
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
});

it('in a browser, the page itself goes to the consent address', async () => {
  const server = routes();
  const went: string[] = [];
  const assign = pageNavigation.assign;
  pageNavigation.assign = (url) => went.push(url);
  try {
    show(MANAGER);
    await userEvent.click(await screen.findByRole('button', { name: /YouTube/ }));
    await userEvent.click(await screen.findByRole('button', { name: 'Connect with YouTube' }));
    await waitFor(() => expect(went).toEqual([CONSENT_URL]));
    expect(server.to('POST /social/accounts/youtube/connect')[0]!.body).toEqual({});
  } finally {
    pageNavigation.assign = assign;
  }
});

it('a token this app did not ask for opens no dialog; a declined connection toasts its reason', async () => {
  installFakeShell();
  routes();
  const toasts = recordToasts();
  show(MANAGER);
  await screen.findByText('Connected Accounts (2)');
  returnWith('zentrova-one://social/connect?status=select&connect=tok-1');
  expect(useAppStore.getState().pendingSocialConnectToken).toBeNull();
  returnWith('zentrova-one://social/connect?status=error&reason=access_denied');
  expect(toasts.of('error')).toContain('Social account connect failed: authorisation was declined at the provider.');
  expect(screen.queryByRole('dialog')).toBeNull();
});

it('cancelling the dialog forgets the token and tells the server; a spent token shows its error and "Close"', async () => {
  const server = routes();
  show(MANAGER);
  act(() => useAppStore.getState().setPendingSocialConnectToken('tok-1'));
  const dialog = await screen.findByRole('dialog', { name: 'Choose accounts to connect' });
  await within(dialog).findByText(/returned 2 accounts/);
  await userEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }));
  expect(useAppStore.getState().pendingSocialConnectToken).toBeNull();
  await waitFor(() => expect(server.to('DELETE /social/accounts/connect/tok-1')).toHaveLength(1));

  server.routes['GET /social/accounts/connect/tok-1'] = answer(404, { message: 'Connect session not found' });
  act(() => useAppStore.getState().setPendingSocialConnectToken('tok-1'));
  const again = await screen.findByRole('dialog', { name: 'Choose accounts to connect' });
  expect(await within(again).findByText('Connect session not found.')).toBeTruthy();
  await userEvent.click(within(again).getAllByRole('button', { name: 'Close' })[0]!);
  expect(useAppStore.getState().pendingSocialConnectToken).toBeNull();
});

it('shows health, filters the table, and lets a manager disconnect and re-authenticate', async () => {
  installFakeShell();
  const server = routes();
  const toasts = recordToasts();
  show(MANAGER);
  const table = await screen.findByRole('table');
  await within(table).findByText('Acme instagram');
  expect(within(table).getByText('Re-auth Needed')).toBeTruthy();
  expect(within(table).getByText('The provider token expired')).toBeTruthy();
  expect(within(table).getAllByText('Acme Corp')).toHaveLength(2);

  await userEvent.selectOptions(screen.getByRole('combobox', { name: 'All Status' }), 'attention');
  expect(within(screen.getByRole('table')).queryByText('Acme x')).toBeNull();
  await userEvent.selectOptions(screen.getByRole('combobox', { name: 'All Status' }), '');
  await userEvent.type(screen.getByRole('textbox', { name: 'Search accounts…' }), 'nothing-like-it');
  expect(await screen.findByText('No accounts connected yet — pick a platform above.')).toBeTruthy();
  await userEvent.clear(screen.getByRole('textbox', { name: 'Search accounts…' }));

  const row = (name: string) => within(screen.getByRole('table')).getByText(name).closest('tr')!;
  await userEvent.click(within(row('Acme instagram')).getByRole('button', { name: 'Re-authenticate' }));
  await waitFor(() => expect(server.to('POST /social/accounts/instagram/connect')).toHaveLength(1));
  await userEvent.click(within(row('Acme x')).getByRole('button', { name: 'Disconnect' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Account disconnected']));
  expect(server.to('DELETE /social/accounts/a1')).toHaveLength(1);
});

it('a member who may only look sees no connect, re-authenticate or disconnect; the panel still describes the platform', async () => {
  routes();
  show(memberWith('social.account.view'));
  await screen.findByText('Acme x');
  expect(screen.queryByRole('button', { name: 'Link New Account' })).toBeNull();
  expect(screen.queryByRole('button', { name: 'Disconnect' })).toBeNull();
  expect(screen.queryByRole('button', { name: 'Re-authenticate' })).toBeNull();
  await userEvent.click(screen.getByRole('button', { name: /Pinterest/ }));
  const panel = await screen.findByRole('dialog', { name: 'Link a New Platform' });
  expect(within(panel).getByText('Read boards and pins')).toBeTruthy();
  expect(within(panel).queryByText('Pinterest OAuth is not configured on this deployment.')).toBeNull();
});

it.each([
  ['Pinterest', 'Pinterest OAuth is not configured on this deployment.'],
  ['Threads', 'Threads connection is coming soon.'],
])('the panel of %s tells a manager "%s"', async (name, text) => {
  routes();
  show(MANAGER);
  await screen.findByText('Acme x');
  await userEvent.click(screen.getByRole('button', { name: new RegExp(name) }));
  const panel = await screen.findByRole('dialog', { name: 'Link a New Platform' });
  expect(await within(panel).findByText(text)).toBeTruthy();
  expect(within(panel).queryByRole('button', { name: `Connect with ${name}` })).toBeNull();
});
