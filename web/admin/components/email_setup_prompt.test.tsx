import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeClock, installMemoryVault, resetFakes, type FakeAnswer } from '../../app/testing';
import { installFakeRoutes } from '../../app/testing';
import { shouldPromptEmailSetup, type EmailSetupPromptFacts } from '../lib/email_setup_prompt';
import { EmailSetupPrompt } from './email_setup_prompt';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const PROVIDER_PATH = `GET /organisations/${ORG}/email-provider`;
const stored = { enabled: true, host: 'smtp.acme.test', port: 587, secure: false, user: 'mailer', from: 'noreply@acme.test' };

const member = (permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Someone', roleCategory: 'administrative',
});
const admin = member(['admin.*']);

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function mount(user: PermissionUser, organisationId: string | null, provider: FakeAnswer | Promise<FakeAnswer>) {
  const server = installFakeRoutes({ [PROVIDER_PATH]: () => provider, [`PATCH /organisations/${ORG}/email-provider`]: (r) => answer(200, r.body) });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <PermissionProvider user={user}>{children}</PermissionProvider>
    </QueryClientProvider>
  );
  const view = render(<EmailSetupPrompt organisationId={organisationId} />, { wrapper });
  return { server, client, view };
}

describe('when the workspace asks for the e-mail server', () => {
  const shown: EmailSetupPromptFacts = { organisationId: ORG, canConfigure: true, providerLoaded: true, provider: null, dismissed: false };
  it.each<[string, Partial<EmailSetupPromptFacts>, boolean]>([
    ['an administrator of an organisation without a provider', {}, true],
    ['no organisation active', { organisationId: null }, false],
    ['a member without the permission', { canConfigure: false }, false],
    ['the provider still loading', { providerLoaded: false, provider: undefined }, false],
    ['a provider stored', { provider: stored }, false],
    ['completed or skipped since the workspace opened', { dismissed: true }, false],
  ])('%s → %s', (_case, change, want) => {
    expect(shouldPromptEmailSetup({ ...shown, ...change })).toBe(want);
  });
});

describe('the workspace prompt', () => {
  it('shows the dialog, with "Skip for now", to an administrator once the provider answers none', async () => {
    mount(admin, ORG, answer(200, 'null'));
    expect(await screen.findByRole('dialog', { name: 'Set up email service' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Skip for now' })).toBeTruthy();
  });

  it.each<[string, PermissionUser, string | null, FakeAnswer | Promise<FakeAnswer>, number]>([
    ['a member without the permission (not even asked)', member(['collaboration.*']), ORG, answer(200, 'null'), 0],
    ['no organisation active (not asked)', admin, null, answer(200, 'null'), 0],
    ['a provider stored', admin, ORG, answer(200, stored), 1],
    ['the provider failing to load', admin, ORG, answer(403, { message: 'Insufficient permissions' }), 1],
    ['the provider still loading', admin, ORG, new Promise<FakeAnswer>(() => undefined), 1],
  ])('stays hidden for %s', async (_case, user, organisationId, provider, asked) => {
    const { server } = mount(user, organisationId, provider);
    await waitFor(() => expect(server.to(PROVIDER_PATH)).toHaveLength(asked));
    await act(() => new Promise((r) => setTimeout(r, 0)));
    expect(screen.queryByTestId('email-setup')).toBeNull();
  });

  it.each([
    ['skipped', async (u: ReturnType<typeof userEvent.setup>) => u.click(screen.getByRole('button', { name: 'Skip for now' }))],
    [
      'completed',
      async (u: ReturnType<typeof userEvent.setup>) => {
        await u.type(screen.getByLabelText('SMTP host'), 'smtp.acme.test');
        await u.type(screen.getByLabelText('SMTP username'), 'mailer');
        await u.type(screen.getByLabelText('SMTP password'), 'secret');
        await u.type(screen.getByLabelText('From email address'), 'noreply@acme.test');
        await u.click(screen.getByRole('button', { name: 'Complete setup' }));
      },
    ],
  ])('once %s it stays hidden while the workspace is open, even though the provider is still none', async (_case, step) => {
    const { client, view } = mount(admin, ORG, answer(200, 'null'));
    await screen.findByTestId('email-setup');
    await step(userEvent.setup());
    await waitFor(() => expect(screen.queryByTestId('email-setup')).toBeNull());
    await act(() => client.refetchQueries());
    view.rerender(<EmailSetupPrompt organisationId={ORG} />);
    expect(screen.queryByTestId('email-setup')).toBeNull();
  });
});
