import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { User } from '../../api';
import { setOnSessionCleared, storeSessionTokens } from '../../auth';
import { createAppQueryClient, meKeys } from '../../query';
import { answer, installMemoryVault, resetFakes, installFakeRoutes, recordToasts } from '../../testing';

vi.setConfig({ testTimeout: 20_000 });
let log = recordToasts();
import { passwordChangeProblem } from '../lib/password_change_checks';
import { ForcedPasswordChange } from './forced_password_change';

const erin: User = { id: 'u1', email: 'erin@acme.test', mustChangePassword: true, mfaEnabled: true };
const errors = () => log.of('error');
const successes = () => log.of('success');

describe('the checks of the forced password change', () => {
  const good = { temporary: 'Temporary-01', next: 'a-new-password', confirm: 'a-new-password', code: '123456' };
  it.each([
    ['no temporary password', { temporary: '' }, true, 'Enter the temporary password from your invite email'],
    ['a short new password', { next: 'short', confirm: 'short' }, true, 'New password must be at least 12 characters'],
    ['a different confirmation', { confirm: 'another-password' }, true, 'New passwords do not match'],
    ['the temporary password again', { temporary: 'a-new-password' }, true, 'New password must differ from the temporary password'],
    ['no code with two-factor on', { code: '' }, true, 'Enter the 6-digit code from your authenticator app'],
    ['no code with two-factor off', { code: '' }, false, null],
    ['everything given', {}, true, null],
  ])('%s', (_name, patch, mfa, want) => expect(passwordChangeProblem({ ...good, ...patch }, mfa)).toBe(want));
});

describe('the forced password change', () => {
  beforeEach(async () => {
    log.stop();
  log = recordToasts();
    installMemoryVault();
    await storeSessionTokens({ accessToken: 'a', refreshToken: 'r' });
  });
  afterEach(resetFakes);

  function setup(routes: Parameters<typeof installFakeRoutes>[0]) {
    const server = installFakeRoutes(routes);
    const client = createAppQueryClient();
    client.setQueryData(meKeys.me(), erin);
    const user = userEvent.setup({ delay: null });
    render(
      <QueryClientProvider client={client}>
        <ForcedPasswordChange user={erin} />
      </QueryClientProvider>,
    );
    return { server, client, user };
  }

  async function fill(user: ReturnType<typeof userEvent.setup>, temporary = 'Temporary-Erin-01') {
    await user.type(screen.getByLabelText('Temporary password'), temporary);
    await user.type(screen.getByLabelText('New password'), 'Erin-New-Password-1');
    await user.type(screen.getByLabelText('Confirm new password'), 'Erin-New-Password-1');
    await user.type(screen.getByLabelText('Authenticator code'), '12x3456');
    await user.click(screen.getByRole('button', { name: 'Save password' }));
  }

  it('cannot be dismissed: Escape keeps it open', async () => {
    const { user } = setup({});
    expect(screen.getByText('Set a new password')).toBeTruthy();
    await user.keyboard('{Escape}');
    expect(screen.getByTestId('forced-password-change')).toBeTruthy();
  });

  it('says so when the temporary password is wrong and stays open', async () => {
    const { user } = setup({ 'POST /auth/change-password': answer(400, { message: 'Current password is incorrect' }) });
    await fill(user, 'wrong-one');
    await waitFor(() =>
      expect(errors()).toEqual(['The temporary password you entered is incorrect — check your invite email and try again.']),
    );
    expect(screen.getByTestId('forced-password-change')).toBeTruthy();
  });

  it('puts the fresh member into the cache when the change took effect', async () => {
    const { server, client, user } = setup({
      'POST /auth/change-password': answer(204),
      'GET /auth/me': answer(200, { ...erin, mustChangePassword: false }),
    });
    await fill(user);
    await waitFor(() => expect(successes()).toEqual(["Password updated — you're signed in."]));
    expect(server.to('POST /auth/change-password')[0]!.body).toEqual({
      currentPassword: 'Temporary-Erin-01', newPassword: 'Erin-New-Password-1', mfaCode: '123456',
    });
    expect(client.getQueryData<User>(meKeys.me())?.mustChangePassword).toBe(false);
  });

  it('ends the session when the member still has to change the password afterwards', async () => {
    const cleared = vi.fn();
    setOnSessionCleared(cleared);
    const { user } = setup({ 'POST /auth/change-password': answer(204), 'GET /auth/me': answer(200, erin) });
    await fill(user);
    await waitFor(() => expect(cleared).toHaveBeenCalled());
    expect(successes()).toEqual(['Password updated — sign in with your new password.']);
  });
});
