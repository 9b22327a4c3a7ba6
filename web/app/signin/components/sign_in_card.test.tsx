import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { getActiveOrganisation, setActiveOrganisation } from '../../auth';
import { answer, installMemoryVault, resetFakes, installFakeRoutes, recordToasts } from '../../testing';

vi.setConfig({ testTimeout: 20_000 });
let log = recordToasts();
import { SignInCard } from './sign_in_card';

const tokens = { accessToken: 'access-1', refreshToken: 'refresh-1', expiresIn: 900 };
const challengeGone = answer(401, { message: 'Invalid or expired authentication challenge', code: 'MFA_CHALLENGE_INVALID' });

const toasts = (kind: 'error' | 'success') => log.of(kind);

function setup(routes: Parameters<typeof installFakeRoutes>[0], guest = false) {
  const vault = installMemoryVault();
  const server = installFakeRoutes(routes);
  const onAuthenticated = vi.fn();
  const onJoinAsGuest = guest ? vi.fn() : undefined;
  const user = userEvent.setup({ delay: null });
  render(<SignInCard onAuthenticated={onAuthenticated} onJoinAsGuest={onJoinAsGuest} />);
  return { vault, server, onAuthenticated, onJoinAsGuest, user };
}

const field = (label: string | RegExp) => screen.getByLabelText(label);
const submit = (name: string | RegExp) => screen.getByRole('button', { name });
const mode = () => screen.getByTestId('sign-in-card').getAttribute('data-mode');

async function signIn(user: ReturnType<typeof userEvent.setup>, email = 'mike@acme.test', password = 'Member-Acme-2026!') {
  await user.type(field('Email'), email);
  await user.type(field('Password'), password);
  await user.click(submit('Sign in'));
}

beforeEach(() => {
  log.stop();
  log = recordToasts();
  setActiveOrganisation('org-before');
});
afterEach(resetFakes);

describe('signing in', () => {
  it('answers a challenge with the code step, clearing the password, and signs in with the code', async () => {
    const { server, onAuthenticated, vault, user } = setup({
      'POST /auth/login': answer(200, { mfaRequired: true, mfaToken: 'mfa-1' }),
      'POST /auth/mfa/verify': answer(200, { tokens }),
    });
    await signIn(user);
    await waitFor(() => expect(mode()).toBe('mfa'));
    expect(screen.getByText(/current authenticator code for mike@acme.test/)).toBeTruthy();
    await user.type(field('Authenticator code'), '12ab3456789');
    expect((field('Authenticator code') as HTMLInputElement).value).toBe('123456');
    await user.click(submit('Verify and sign in'));
    await waitFor(() => expect(onAuthenticated).toHaveBeenCalledTimes(1));
    expect(server.to('POST /auth/mfa/verify')[0]!.body).toEqual({ mfaToken: 'mfa-1', code: '123456' });
    expect(server.to('POST /auth/login')[0]!.headers['x-device-name']).toBeTruthy();
    expect(vault.items.get('zentrova-one:refreshToken')).toBe('refresh-1');
    expect(getActiveOrganisation()).toBeNull();
  });

  it('sends a recovery code upper-cased and refuses a 15th character', async () => {
    const { server, onAuthenticated, user } = setup({
      'POST /auth/login': answer(200, { mfaRequired: true, mfaToken: 'mfa-1' }),
      'POST /auth/mfa/verify': answer(200, { tokens }),
    });
    await signIn(user);
    await user.click(await screen.findByRole('button', { name: 'Use a recovery code' }));
    await user.type(field('Recovery code'), 'abcd-efgh-ijklm');
    expect((field('Recovery code') as HTMLInputElement).value).toBe('ABCD-EFGH-IJKL');
    await user.click(submit('Verify and sign in'));
    await waitFor(() => expect(onAuthenticated).toHaveBeenCalled());
    expect(server.to('POST /auth/mfa/verify')[0]!.body).toMatchObject({ code: 'ABCD-EFGH-IJKL' });
  });

  it('shows a refused code in plain words and stays on the code step', async () => {
    const { onAuthenticated, user } = setup({
      'POST /auth/login': answer(200, { mfaRequired: true, mfaToken: 'mfa-1' }),
      'POST /auth/mfa/verify': answer(400, { message: 'Invalid or expired code', code: 'INVALID_CODE' }),
    });
    await signIn(user);
    await user.type(await screen.findByLabelText('Authenticator code'), '000000');
    await user.click(submit('Verify and sign in'));
    await waitFor(() => expect(toasts('error')).toEqual(['That code is invalid or has expired — request a new one.']));
    expect(mode()).toBe('mfa');
    expect(onAuthenticated).not.toHaveBeenCalled();
    await user.click(screen.getByRole('button', { name: 'Back to sign in' }));
    expect((field('Email') as HTMLInputElement).value).toBe('mike@acme.test');
    expect((field('Password') as HTMLInputElement).value).toBe('');
  });

  it('returns to the sign-in form when the challenge has expired', async () => {
    const { user } = setup({
      'POST /auth/login': answer(200, { mfaRequired: true, mfaToken: 'mfa-1' }),
      'POST /auth/mfa/verify': challengeGone,
    });
    await signIn(user);
    await user.type(await screen.findByLabelText('Authenticator code'), '123456');
    await user.click(submit('Verify and sign in'));
    await waitFor(() => expect(mode()).toBe('login'));
    expect(toasts('error')).toEqual(['Your sign-in challenge expired — please sign in again.']);
    expect((field('Email') as HTMLInputElement).value).toBe('mike@acme.test');
  });

  it('reports wrong credentials with the invited-member hint and sends nothing more', async () => {
    const { server, user } = setup({ 'POST /auth/login': answer(401, { message: 'Invalid credentials' }) });
    await signIn(user, 'mike@acme.test', 'wrong');
    await waitFor(() =>
      expect(toasts('error')).toEqual([
        'Incorrect email or password. If you were invited, use the temporary password from your invite email.',
      ]),
    );
    expect(server.sent).toHaveLength(1);
  });

  it.each([
    ['login', '', 'x', 'Email is required'],
    ['login', 'nobody', 'x', 'Enter a valid email address'],
    ['login', 'a@b.co', '', 'Password is required'],
  ])('refuses a %s submit locally: e-mail %j, password %j', async (_mode, email, password, message) => {
    const { server, user } = setup({});
    if (email) await user.type(field('Email'), email);
    if (password) await user.type(field('Password'), password);
    await user.click(submit('Sign in'));
    expect(toasts('error')).toEqual([message]);
    expect(server.sent).toHaveLength(0);
  });

  it('reads "Working…" and is disabled while the call runs', async () => {
    let release: (a: ReturnType<typeof answer>) => void = () => {};
    const { user } = setup({ 'POST /auth/login': () => new Promise((r) => (release = r)) });
    await signIn(user);
    const button = await screen.findByRole('button', { name: 'Working…' });
    expect((button as HTMLButtonElement).disabled).toBe(true);
    await act(async () => release(answer(200, { tokens })));
    await screen.findByRole('button', { name: 'Sign in' });
  });
});

describe('enrolment', () => {
  const routes = () => ({
    'POST /auth/login': answer(200, { mfaEnrollRequired: true, mfaToken: 'enrol-1' }),
    'POST /auth/mfa/enroll/setup': answer(200, {
      otpauthUrl: 'otpauth://totp/Zentrova%20One:gary?secret=JBSWY3DPEHPK3PXP&issuer=Zentrova%20One',
      secret: 'JBSWY3DPEHPK3PXP',
      manualSetupKey: 'JBSW Y3DP EHPK 3PXP',
    }),
    'POST /auth/mfa/enroll/verify': answer(200, { tokens, recoveryCodes: ['AAAA-BBBB-CCCC', 'DDDD-EEEE-FFFF'] }),
  });

  it('keeps the password for set-up, shows the QR code and key, then the recovery codes, then signs in', async () => {
    const { server, onAuthenticated, vault, user } = setup(routes());
    await signIn(user, 'gary@acme.test', 'Guest-Acme-2026!');
    await waitFor(() => expect(mode()).toBe('mfa-enroll'));
    expect(screen.queryByText('Back to sign in')).toBeNull();
    await user.click(submit('Set up authenticator'));
    const qr = (await screen.findByAltText('Authenticator enrollment QR code')) as HTMLImageElement;
    expect(qr.src).toMatch(/^data:image\/png;base64,/);
    expect(server.to('POST /auth/mfa/enroll/setup')[0]!.body).toEqual({ mfaToken: 'enrol-1', password: 'Guest-Acme-2026!' });

    await user.click(submit('Verify and sign in'));
    expect(toasts('error')).toEqual(['Enter the 6-digit code from your authenticator app']);
    await user.click(screen.getByRole('button', { name: 'Can’t scan the QR code? Show setup key' }));
    expect(screen.getByTestId('setup-key').textContent).toBe('JBSW Y3DP EHPK 3PXP');
    expect(screen.getByText('Do not share this key. Anyone who has it can generate your authentication codes.')).toBeTruthy();

    await user.type(field('Enter the 6-digit code generated by your authenticator.'), '654321');
    await user.click(submit('Verify and sign in'));
    await screen.findByTestId('recovery-codes');
    expect(server.to('POST /auth/mfa/enroll/verify')[0]!.body).toEqual({ mfaToken: 'enrol-1', password: 'Guest-Acme-2026!', code: '654321' });
    expect(screen.getByTestId('recovery-codes').textContent).toContain('AAAA-BBBB-CCCC');
    expect(vault.items.get('zentrova-one:accessToken')).toBe('access-1');
    expect(onAuthenticated).not.toHaveBeenCalled();

    await user.click(submit('I saved my recovery codes'));
    expect(toasts('success')).toEqual(['Recovery codes saved']);
    expect(onAuthenticated).toHaveBeenCalledTimes(1);
  });

  it('starts again from the sign-in form when the enrolment challenge has expired', async () => {
    const { user } = setup({ ...routes(), 'POST /auth/mfa/enroll/setup': challengeGone });
    await signIn(user, 'gary@acme.test', 'Guest-Acme-2026!');
    await user.click(await screen.findByRole('button', { name: 'Set up authenticator' }));
    await waitFor(() => expect(mode()).toBe('login'));
    expect(toasts('error')).toEqual(['Your sign-in challenge expired — please sign in again.']);
  });
});

describe('registration', () => {
  it('returns to sign-in with the success toast when the server answers tokens, keeping the e-mail', async () => {
    const { server, onAuthenticated, user } = setup({ 'POST /auth/register': answer(201, { tokens }) });
    await user.type(field('Email'), 'new@acme.test');
    await user.click(screen.getByRole('button', { name: 'Create one' }));
    expect((field('Email') as HTMLInputElement).value).toBe('new@acme.test');
    await user.type(field('First name'), 'Nina');
    await user.type(field('Last name'), 'New');
    await user.type(field('Password'), 'short');
    await user.click(submit('Create account'));
    expect(toasts('error')).toEqual(['Password must be at least 12 characters']);
    await user.type(field('Password'), '-but-long-now');
    await user.click(submit('Create account'));
    await waitFor(() => expect(mode()).toBe('login'));
    expect(toasts('success')).toEqual(['Account successfully created. Please sign in.']);
    expect(server.to('POST /auth/register')[0]!.body).toEqual({
      email: 'new@acme.test', password: 'short-but-long-now', firstName: 'Nina', lastName: 'New',
    });
    expect((field('Password') as HTMLInputElement).value).toBe('');
    expect(onAuthenticated).not.toHaveBeenCalled();
  });

  it('continues to enrolment when the server demands it', async () => {
    const { user } = setup({ 'POST /auth/register': answer(201, { mfaEnrollRequired: true, mfaToken: 'e' }) });
    await user.click(screen.getByRole('button', { name: 'Create one' }));
    await user.type(field('Email'), 'new@acme.test');
    await user.type(field('Password'), 'a-long-password');
    await user.click(submit('Create account'));
    await waitFor(() => expect(mode()).toBe('mfa-enroll'));
  });
});

describe('password reset', () => {
  it('sends a code, refuses a 5-digit one locally, then sets the new password and returns to sign-in', async () => {
    const { server, user } = setup({
      'POST /auth/forgot-password': answer(204),
      'POST /auth/reset-password': answer(204),
    });
    await user.click(screen.getByRole('button', { name: 'Reset it' }));
    await user.type(field('Email'), 'cara@acme.test');
    await user.click(submit('Send 6-digit code'));
    await waitFor(() => expect(mode()).toBe('reset-password'));
    expect(toasts('success')).toEqual(['If that account exists, a 6-digit code has been sent to your email.']);
    expect(screen.getByText('A reset code was sent to cara@acme.test. Enter it below to set a new password.')).toBeTruthy();

    await user.type(field('6-digit code'), '12345');
    await user.type(field('New password'), 'a-new-password-1');
    await user.type(field('Confirm new password'), 'a-new-password-1');
    await user.click(submit('Set new password'));
    expect(toasts('error')).toEqual(['Enter the 6-digit code from your email']);
    expect(server.to('POST /auth/reset-password')).toHaveLength(0);

    await user.type(field('6-digit code'), '6');
    await user.click(submit('Set new password'));
    await waitFor(() => expect(mode()).toBe('login'));
    expect(toasts('success')).toContain('Your password has been updated. Please sign in.');
    expect(server.to('POST /auth/reset-password')[0]!.body).toEqual({
      email: 'cara@acme.test', code: '123456', newPassword: 'a-new-password-1',
    });
  });

  it('shows and hides each password on its own button', async () => {
    const { user } = setup({});
    await user.click(screen.getByRole('button', { name: 'Show password' }));
    expect((field('Password') as HTMLInputElement).type).toBe('text');
    expect(screen.getByRole('button', { name: 'Hide password' })).toBeTruthy();
  });
});

describe('links', () => {
  it('offers "Join as guest" only when the root gives the callback', async () => {
    const first = setup({}, true);
    await first.user.click(screen.getByRole('button', { name: 'Join as guest' }));
    expect(first.onJoinAsGuest).toHaveBeenCalled();
  });

  it('has no guest link without the callback, and "Back to sign in" from the reset form', async () => {
    const { user } = setup({});
    expect(screen.queryByRole('button', { name: 'Join as guest' })).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Reset it' }));
    await user.click(screen.getByRole('button', { name: 'Back to sign in' }));
    expect(mode()).toBe('login');
  });
});
