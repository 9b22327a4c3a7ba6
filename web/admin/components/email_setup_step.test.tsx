import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installMemoryVault, resetFakes, type FakeAnswer } from '../../app/testing';
import { installFakeRoutes } from '../../app/testing';
import { recordToasts } from '../../app/testing';
import { EmailSetupStep } from './email_setup_step';

const ACTIVE = '0a1c0000-0000-4000-8000-00000000ac3e';
const NEW_ORG = '0d0e0000-0000-4000-8000-0000000000e1';
const SAVE = `PATCH /organisations/${ACTIVE}/email-provider`;

let log = recordToasts();
beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation(ACTIVE);
  log.stop();
  log = recordToasts();
});
afterEach(() => setActiveOrganisation(null));

function show(props: { organisationId?: string; skippable?: boolean }, saveAnswer: (body: unknown) => FakeAnswer | Promise<FakeAnswer> = (b) => answer(200, b)) {
  const org = props.organisationId ?? ACTIVE;
  const server = installFakeRoutes({ [`PATCH /organisations/${org}/email-provider`]: (r) => saveAnswer(r.body) });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const onComplete = vi.fn();
  const onSkip = vi.fn();
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  render(<EmailSetupStep organisationId={props.organisationId} onComplete={onComplete} onSkip={props.skippable ? onSkip : undefined} />, { wrapper });
  return { server, onComplete, onSkip, user: userEvent.setup() };
}

const field = (label: string | RegExp) => screen.getByLabelText(label) as HTMLInputElement;

async function fill(user: ReturnType<typeof userEvent.setup>, values: Partial<Record<'host' | 'port' | 'user' | 'pass' | 'name' | 'address', string>>) {
  const labels = { host: 'SMTP host', port: 'Port', user: 'SMTP username', pass: 'SMTP password', name: /From name/, address: 'From email address' };
  for (const [key, value] of Object.entries(values)) {
    const input = field(labels[key as keyof typeof labels]);
    await user.clear(input);
    if (value) await user.type(input, value);
  }
}

const complete = { host: 'smtp.acme.test', port: '587', user: 'mailer', pass: 'secret', address: 'noreply@acme.test' };

describe('the e-mail set-up dialog', () => {
  it('starts on port 587, not secure, with the password hidden and only "Complete setup" unless skipping is allowed', () => {
    show({});
    expect(screen.getByRole('dialog', { name: 'Set up email service' })).toBeTruthy();
    expect(field('Port').value).toBe('587');
    expect(field('Use SSL/TLS').checked).toBe(false);
    expect(field('SMTP password').type).toBe('password');
    expect(field(/From name/).placeholder).toBe('Zentrova One');
    expect(screen.queryByRole('button', { name: 'Skip for now' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Complete setup' })).toBeTruthy();
  });

  it.each<[string, Partial<typeof complete>, string]>([
    ['an empty host', { host: '' }, 'SMTP host is required'],
    ['an empty host and an empty port', { host: ' ', port: '' }, 'SMTP host is required'],
    ['port 0', { port: '0' }, 'Valid port number is required'],
    ['port 70000', { port: '70000' }, 'Valid port number is required'],
    ['an empty port', { port: '' }, 'Valid port number is required'],
    ['an empty address and user', { address: '', user: '' }, 'From email address is required'],
    ['an empty user and password', { user: '  ', pass: '' }, 'SMTP username is required'],
    ['a blank password', { pass: '   ' }, 'SMTP password is required'],
  ])('with %s the first failed check is shown and nothing is sent', async (_case, change, message) => {
    const { server, onComplete, user } = show({});
    await fill(user, { ...complete, ...change });
    await user.click(screen.getByRole('button', { name: 'Complete setup' }));
    expect(screen.getByRole('alert').textContent).toBe(message);
    expect(server.sent).toHaveLength(0);
    expect(onComplete).not.toHaveBeenCalled();
  });

  it('saves for the given organisation, reads "Setting up email service…" while it runs, then confirms and completes', async () => {
    let release!: (a: FakeAnswer) => void;
    const { server, onComplete, user } = show({ organisationId: NEW_ORG, skippable: true }, () => new Promise((r) => (release = r)));
    await fill(user, { ...complete, host: ' smtp.acme.test ', port: '465', pass: ' secret ', name: ' "Acme" <Mail> ' });
    await user.click(field('Use SSL/TLS'));
    await user.click(screen.getByRole('button', { name: 'Complete setup' }));

    const busy = await screen.findByRole('button', { name: 'Setting up email service…' });
    expect((busy as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Skip for now' }) as HTMLButtonElement).disabled).toBe(true);
    expect(server.to(`PATCH /organisations/${NEW_ORG}/email-provider`)[0]!.body).toEqual({
      host: 'smtp.acme.test', port: 465, secure: true, from: '"Acme Mail" <noreply@acme.test>', enabled: true, user: 'mailer', pass: ' secret ',
    });

    release(answer(200, { host: 'smtp.acme.test' }));
    await waitFor(() => expect(onComplete).toHaveBeenCalledTimes(1));
    expect(log.of('success')).toEqual(['Email settings configured successfully']);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('shows a refusal in words, keeps what was typed, enables the buttons again, and any edit clears the message', async () => {
    const { onComplete, user } = show({ skippable: true }, () => answer(400, { message: 'host must be a host name or an IP address', code: 'VALIDATION_FAILED' }));
    await fill(user, complete);
    await user.click(screen.getByRole('button', { name: 'Complete setup' }));

    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toBe('Host must be a host name or an IP address.');
    expect(onComplete).not.toHaveBeenCalled();
    expect(log.of('success')).toEqual([]);
    expect([field('SMTP host').value, field('SMTP password').value]).toEqual(['smtp.acme.test', 'secret']);
    expect((screen.getByRole('button', { name: 'Complete setup' }) as HTMLButtonElement).disabled).toBe(false);
    expect((screen.getByRole('button', { name: 'Skip for now' }) as HTMLButtonElement).disabled).toBe(false);

    await user.type(field('SMTP host'), 'x');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('skips without sending when skipping is allowed; Escape closes nothing', async () => {
    const { server, onComplete, onSkip, user } = show({ skippable: true });
    await user.keyboard('{Escape}');
    expect(screen.getByTestId('email-setup')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Skip for now' }));
    expect(onSkip).toHaveBeenCalledTimes(1);
    expect(onComplete).not.toHaveBeenCalled();
    expect(server.sent).toHaveLength(0);
  });

  it('shows and hides the password', async () => {
    const { user } = show({});
    await user.type(field('SMTP password'), 'secret');
    await user.click(screen.getByRole('button', { name: 'Show password' }));
    expect(field('SMTP password').type).toBe('text');
    await user.click(screen.getByRole('button', { name: 'Hide password' }));
    expect(field('SMTP password').type).toBe('password');
    expect(field('SMTP password').value).toBe('secret');
  });
});
