import { QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { TransportRequest } from '../../api';
import { useAppStore } from '../../navigation';
import { createAppQueryClient } from '../../query';
import { answer, installFakeTransport, resetFakes, type FakeAnswer } from '../../testing';
import { ThemeSync } from '../theme_sync';
import { SettingsPage } from './settings_page';

type Route = (request: TransportRequest) => FakeAnswer;

function server(routes: Record<string, Route>) {
  return installFakeTransport((request) => {
    const key = `${request.method} ${new URL(request.url).pathname}`;
    return routes[key]?.(request) ?? answer(404, { message: 'Not found' });
  });
}

function show(section: string) {
  useAppStore.setState({ settingsSection: section, theme: 'system' });
  const client = createAppQueryClient();
  return render(
    <QueryClientProvider client={client}>
      <ThemeSync />
      <SettingsPage />
    </QueryClientProvider>,
  );
}

const sent = (requests: TransportRequest[], method: string, path: string) =>
  requests.filter((r) => r.method === method && new URL(r.url).pathname === path).map((r) => JSON.parse(String(r.body ?? 'null')));

afterEach(resetFakes);

describe('two-factor settings', () => {
  const enabled = { enabled: true, enabledAt: '2026-01-05T10:00:00Z', required: false, recoveryCodesRemaining: 1 };

  it('disables only with the password and a code, and sends both', async () => {
    const requests = server({ 'GET /auth/mfa': () => answer(200, enabled), 'POST /auth/mfa/disable': () => answer(204) });
    show('privacy');
    expect(await screen.findByText('1 unused recovery code remaining.')).toBeTruthy();
    const disable = screen.getByRole('button', { name: 'Disable' }) as HTMLButtonElement;
    const twoFactor = disable.closest('div.flex-col') as HTMLElement;
    await userEvent.type(within(twoFactor).getByLabelText('Current password'), 'Owner-Acme-2026!');
    expect(disable.disabled).toBe(true);
    await userEvent.type(within(twoFactor).getByLabelText('Authenticator or recovery code'), ' 123456 ');
    expect(disable.disabled).toBe(false);
    await userEvent.click(disable);
    await waitFor(() => expect(sent(requests, 'POST', '/auth/mfa/disable')).toEqual([{ password: 'Owner-Acme-2026!', code: '123456' }]));
  });

  it('offers no Disable when the organisation requires two-factor authentication', async () => {
    server({ 'GET /auth/mfa': () => answer(200, { ...enabled, required: true, recoveryCodesRemaining: 4 }) });
    show('privacy');
    expect(await screen.findByText(/Required for every account/)).toBeTruthy();
    expect(screen.getByText(/\(required\)/)).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Disable' })).toBeNull();
  });

  it('shows new recovery codes once after regenerating them', async () => {
    server({ 'GET /auth/mfa': () => answer(200, enabled), 'POST /auth/mfa/recovery-codes': () => answer(200, { recoveryCodes: ['AAAA-BBBB-CCCC', 'DDDD-EEEE-FFFF'] }) });
    show('privacy');
    const regenerate = await screen.findByRole('button', { name: 'Regenerate recovery codes' });
    const twoFactor = regenerate.closest('div.flex-col') as HTMLElement;
    await userEvent.type(within(twoFactor).getByLabelText('Current password'), 'pw');
    await userEvent.type(within(twoFactor).getByLabelText('Authenticator or recovery code'), '123456');
    await userEvent.click(regenerate);
    expect(await screen.findByText('Save these recovery codes')).toBeTruthy();
    expect(screen.getByText('DDDD-EEEE-FFFF')).toBeTruthy();
  });
});

describe('changing the password', () => {
  it('needs 12 characters and, with two-factor on, a code; success clears the fields', async () => {
    const requests = server({ 'GET /auth/mfa': () => answer(200, { enabled: true }), 'POST /auth/change-password': () => answer(204) });
    show('privacy');
    const change = (await screen.findByRole('button', { name: 'Change password' })) as HTMLButtonElement;
    const form = change.closest('form') as HTMLElement;
    await userEvent.type(within(form).getByLabelText('Current password'), 'old-password');
    await userEvent.type(within(form).getByLabelText('New password (12+ characters)'), 'short');
    await waitFor(() => within(form).getByLabelText('Authenticator or recovery code'));
    await userEvent.type(within(form).getByLabelText('Authenticator or recovery code'), '654321');
    expect(change.disabled).toBe(true);
    await userEvent.type(within(form).getByLabelText('New password (12+ characters)'), '-but-long-now');
    expect(change.disabled).toBe(false);
    await userEvent.click(change);
    await waitFor(() => expect(sent(requests, 'POST', '/auth/change-password')).toEqual([{ currentPassword: 'old-password', newPassword: 'short-but-long-now', mfaCode: '654321' }]));
    await waitFor(() => expect((within(form).getByLabelText('Current password') as HTMLInputElement).value).toBe(''));
  });
});

describe('sessions', () => {
  it('revokes a session and lists the rest', async () => {
    let sessions = [
      { id: 's1', userAgent: 'zentrova-one/1.3.9', ipAddress: '10.0.0.2', expiresAt: '2027-01-01T00:00:00Z' },
      { id: 's2', deviceName: 'Old phone', ipAddress: null, expiresAt: '2027-01-02T00:00:00Z' },
    ];
    const requests = server({
      'GET /auth/sessions': () => answer(200, sessions),
      'DELETE /auth/sessions/s2': () => {
        sessions = sessions.filter((s) => s.id !== 's2');
        return answer(204);
      },
    });
    show('sessions');
    expect(await screen.findByText('Desktop app')).toBeTruthy();
    expect(screen.getByText(/^Unknown location · expires /)).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Revoke Old phone' }));
    await waitFor(() => expect(screen.queryByText('Old phone')).toBeNull());
    expect(screen.getByText('Desktop app')).toBeTruthy();
    expect(requests.some((r) => r.method === 'DELETE' && r.url.endsWith('/auth/sessions/s2'))).toBe(true);
  });

  it('says when there are no devices', async () => {
    server({ 'GET /auth/sessions': () => answer(200, []) });
    show('devices');
    expect(await screen.findByText('No active devices.')).toBeTruthy();
  });
});

describe('appearance and preferences', () => {
  it('sets the theme, and the dark class follows it', async () => {
    server({ 'GET /auth/preferences': () => answer(200, { showCodeWorkspace: false }) });
    show('appearance');
    await userEvent.click(screen.getByRole('button', { name: 'Dark' }));
    expect(useAppStore.getState().theme).toBe('dark');
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    await userEvent.click(screen.getByRole('button', { name: 'Light' }));
    expect(document.documentElement.classList.contains('dark')).toBe(false);
  });

  it('saves "Show Code workspace" at once and sends only that field', async () => {
    const requests = server({
      'GET /auth/preferences': () => answer(200, { showCodeWorkspace: false, aiMomEnabled: true }),
      'PATCH /auth/preferences': () => answer(200, { showCodeWorkspace: true, aiMomEnabled: true }),
    });
    show('appearance');
    const toggle = screen.getByRole('switch', { name: 'Show Code workspace' });
    await waitFor(() => expect((toggle as HTMLButtonElement).disabled).toBe(false));
    await userEvent.click(toggle);
    await waitFor(() => expect(sent(requests, 'PATCH', '/auth/preferences')).toEqual([{ showCodeWorkspace: true }]));
    await waitFor(() => expect(toggle.getAttribute('aria-checked')).toBe('true'));
  });

  it('posts one notification channel per change', async () => {
    const requests = server({
      'GET /notifications/preferences/zentrova-one.message.created': () => answer(200, { inApp: true, email: false }),
      'POST /notifications/preferences/zentrova-one.message.created': () => answer(200, {}),
    });
    act(() => useAppStore.setState({ organisationId: 'org1' }));
    const { setActiveOrganisation } = await import('../../auth');
    setActiveOrganisation('org1');
    show('notifications');
    const email = screen.getByRole('switch', { name: 'Send email notifications' });
    await waitFor(() => expect((email as HTMLButtonElement).disabled).toBe(false));
    expect(screen.getByRole('switch', { name: 'Show in-app notifications' }).getAttribute('aria-checked')).toBe('true');
    await userEvent.click(email);
    await waitFor(() => expect(sent(requests, 'POST', '/notifications/preferences/zentrova-one.message.created')).toEqual([{ email: true }]));
    setActiveOrganisation(null);
  });
});
