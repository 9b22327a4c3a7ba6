import { QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { getActiveOrganisation, setActiveOrganisation } from '../../auth';
import { useAppStore } from '../../navigation';
import { createAppQueryClient } from '../../query';
import {
  answer,
  fakeJwt,
  installFakeClock,
  installMemoryVault,
  resetFakes,
  type FakeAnswer,
  installFakeRoutes,
  type SentRequest,
  recordToasts,
} from '../../testing';

vi.setConfig({ testTimeout: 20_000 });
// The e-mail set-up step comes from the feature that offers it, as the feature list hands it over.
registerEmailSetupStep(FEATURES.find((feature) => feature.emailSetupStep)?.emailSetupStep);
let log = recordToasts();
import { FEATURES } from '../../features';
import { registerEmailSetupStep } from '../email_setup_registry';
import { setPageReload } from '../page_reload';
import { registerFeatureRuntimes } from '../workspace_ready';
import { registerRealtimeHandlers } from '../../realtime';
import { SplashGate } from './splash_gate';

const NOW = 1_700_000_000_000;
const validToken = fakeJwt({ sub: 'u-mike', sid: 's1', exp: NOW / 1000 + 3600 });
const acme = { id: 'org-acme', name: 'Acme Works', slug: 'acme-works' };
const borealis = { id: 'org-borealis', name: 'Borealis Labs', slug: 'borealis-labs' };
const mike = { id: 'u-mike', email: 'mike@acme.test', firstName: 'Mike', lastName: 'Member', mfaEnabled: true };
const context = (organisationId: string) => ({
  id: 'u-mike', organisationId, roleName: 'Member', roleCategory: 'member', isSuperAdmin: false, permissions: [], dataScopes: [],
});

type Routes = Parameters<typeof installFakeRoutes>[0];

function baseRoutes(organisations: unknown[], me: object = mike): Routes {
  return {
    'GET /organisations': () => answer(200, organisations),
    'GET /auth/me': answer(200, me),
    'GET /organisations/org-acme/me/context': answer(200, context('org-acme')),
    'GET /organisations/org-borealis/me/context': answer(200, context('org-borealis')),
    'GET /organisations/org-new/me/context': answer(200, context('org-new')),
    'POST /auth/logout': answer(204),
  };
}

function start(routes: Routes, vaultItems: Record<string, string>) {
  const time = installFakeClock(NOW);
  const vault = installMemoryVault(vaultItems);
  const server = installFakeRoutes(routes);
  const client = createAppQueryClient();
  const reload = vi.fn();
  setPageReload(reload);
  const user = userEvent.setup({ delay: null });
  render(
    <QueryClientProvider client={client}>
      <SplashGate />
    </QueryClientProvider>,
  );
  act(() => time.fireTimer()); // the splash's time is up
  return { vault, server, client, reload, user };
}

const signedIn = { 'zentrova-one:accessToken': validToken, 'zentrova-one:refreshToken': 'refresh-1' };

beforeEach(() => {
  log.stop();
  log = recordToasts();
  setActiveOrganisation(null);
  useAppStore.getState().setOrganisation(null);
});
afterEach(() => {
  resetFakes();
  setPageReload(null);
});

describe('the gate chain decides', () => {
  it.each<[string, Record<string, string>, unknown[], string | null, string, string | null]>([
    ['no session → the sign-in screen', {}, [acme], null, 'sign-in-screen', null],
    ['a session and no organisation → the set-up', signedIn, [], 'org-acme', 'organisation-setup', null],
    ['a session and a stored organisation in the list → that one', signedIn, [acme, borealis], 'org-borealis', 'workspace', 'org-borealis'],
    ['a session and a stored organisation gone → the first', signedIn, [acme, borealis], 'org-gone', 'workspace', 'org-acme'],
    ['a session and none stored → the first', signedIn, [borealis, acme], null, 'workspace', 'org-borealis'],
  ])('%s', async (_name, vault, organisations, stored, screenId, active) => {
    setActiveOrganisation(stored);
    start(baseRoutes(organisations), vault);
    await screen.findByTestId(screenId);
    expect(getActiveOrganisation()).toBe(active);
    expect(useAppStore.getState().organisationId).toBe(active);
  });

  it('names the member and the organisation in the workspace and provides the permission context', async () => {
    const { user } = start(baseRoutes([acme, borealis]), signedIn);
    expect((await screen.findByTestId('workspace-organisation')).textContent).toBe('Acme Works');
    expect(screen.getByTestId('workspace-member').textContent).toBe('Mike Member');
    await user.click(screen.getByRole('button', { name: 'User menu' }));
    expect((await screen.findByTestId('workspace-role')).textContent).toBe('Member');
  });

  it('switches organisation: a fresh context is loaded for the other one', async () => {
    const { server, user } = start(baseRoutes([acme, borealis]), signedIn);
    await screen.findByTestId('workspace');
    await user.click(screen.getByRole('button', { name: 'User menu' }));
    await user.click(await screen.findByRole('menuitem', { name: 'Borealis Labs' }));
    await waitFor(() => expect(screen.getByTestId('workspace-organisation').textContent).toBe('Borealis Labs'));
    expect(getActiveOrganisation()).toBe('org-borealis');
    expect(server.to('GET /organisations/org-borealis/me/context')).toHaveLength(1);
  });

  it('shows the organisations error with Retry, which loads them again', async () => {
    let fail = true;
    const routes = { ...baseRoutes([acme]), 'GET /organisations': () => (fail ? answer(503, '') : answer(200, [acme])) };
    const { user } = start(routes, signedIn);
    await screen.findByText("Couldn't load your organisations");
    fail = false;
    await user.click(screen.getByRole('button', { name: 'Retry' }));
    await screen.findByTestId('workspace');
  });

  it('shows the permissions error with Retry', async () => {
    let fail = true;
    const routes = {
      ...baseRoutes([acme]),
      'GET /organisations/org-acme/me/context': () => (fail ? answer(500, '') : answer(200, context('org-acme'))),
    };
    const { user } = start(routes, signedIn);
    await screen.findByText("Couldn't load your permissions", undefined, { timeout: 3000 });
    fail = false;
    await user.click(screen.getByRole('button', { name: 'Retry' }));
    await screen.findByTestId('workspace');
  });

  it('puts the forced password change over the workspace while the member must change the password', async () => {
    start(baseRoutes([acme], { ...mike, mustChangePassword: true }), signedIn);
    await screen.findByTestId('workspace');
    // its dialog is fetched when a member must change the password
    expect(await screen.findByTestId('forced-password-change')).toBeTruthy();
  });

  it('offers to restore a stored session the server cannot renew now, and retries when the network returns', async () => {
    let refresh: FakeAnswer = answer(503, '');
    const routes = { ...baseRoutes([acme]), 'POST /auth/refresh': () => refresh };
    start(routes, { 'zentrova-one:refreshToken': 'refresh-1' });
    await screen.findByText("Couldn't restore your session");
    refresh = answer(200, { accessToken: validToken, refreshToken: 'refresh-2', expiresIn: 900 });
    act(() => void window.dispatchEvent(new Event('online')));
    await screen.findByTestId('workspace');
  });

  it('starts again at the sign-in screen after "Sign out", and reloads the page', async () => {
    const { server, reload, user } = start(baseRoutes([acme]), signedIn);
    await screen.findByTestId('workspace');
    await user.click(screen.getByRole('button', { name: 'User menu' }));
    await user.click(await screen.findByTestId('sign-out'));
    await screen.findByTestId('sign-in-screen');
    expect(server.to('POST /auth/logout')[0]!.body).toEqual({ refreshToken: 'refresh-1' });
    expect(reload).toHaveBeenCalled();
    expect(getActiveOrganisation()).toBeNull();
  });
});

describe('the workspace and the features\' runtimes', () => {
  it('waits for the runtimes before the realtime connection and the frame are made', async () => {
    const connect = vi.fn(() => ({}));
    let release!: () => void;
    let removeHandlers = () => {};
    const runtimes = new Promise<void>((resolve) => {
      release = () => {
        removeHandlers = registerRealtimeHandlers({ connect });
        resolve();
      };
    });
    const stopWaiting = registerFeatureRuntimes(runtimes);
    try {
      const { server } = start(baseRoutes([acme]), signedIn);
      await waitFor(() => expect(server.to('GET /organisations')).toHaveLength(1));
      await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
      expect(screen.getByRole('status', { name: 'Loading' })).toBeTruthy();
      expect(screen.queryByTestId('workspace')).toBeNull();
      act(() => release());
      await screen.findByTestId('workspace');
      // The connection was made after the handlers were registered, so it took theirs.
      expect(connect).toHaveBeenCalledTimes(1);
    } finally {
      removeHandlers();
      stopWaiting();
    }
  });

  it('says so when the workspace cannot be fetched, and Retry reloads the page', async () => {
    const stopWaiting = registerFeatureRuntimes(Promise.reject(new Error('Failed to fetch dynamically imported module')));
    const quiet = vi.spyOn(console, 'error').mockImplementation(() => {});
    try {
      const { reload, user } = start(baseRoutes([acme]), signedIn);
      await screen.findByText("Couldn't load the workspace");
      expect(screen.queryByTestId('workspace')).toBeNull();
      await user.click(screen.getByRole('button', { name: 'Retry' }));
      expect(reload).toHaveBeenCalledTimes(1);
    } finally {
      quiet.mockRestore();
      stopWaiting();
    }
  });
});

describe('organisation set-up', () => {
  it('shows a taken name under the field and stays on the form', async () => {
    const routes = {
      ...baseRoutes([]),
      'POST /organisations': answer(409, { message: 'An organisation with this name already exists' }),
    };
    const { user } = start(routes, signedIn);
    await screen.findByText('Welcome, Mike Member');
    await user.click(screen.getByRole('button', { name: /Create an organisation/ }));
    expect((screen.getByRole('button', { name: 'Create' }) as HTMLButtonElement).disabled).toBe(true);
    await user.type(screen.getByLabelText('Organisation name'), 'Acme Works{Enter}');
    expect((await screen.findByRole('alert')).textContent).toBe(
      'An organisation with this name already exists. Try a different name.',
    );
    expect(screen.getByLabelText('Organisation name')).toBeTruthy();
  });

  it('creates an organisation, asks the company details (checked in order) and the e-mail server, then opens its workspace', async () => {
    const created = { id: 'org-new', name: 'New Co', slug: 'new-co' };
    let organisations: unknown[] = [];
    const routes = {
      ...baseRoutes([]),
      'GET /organisations': () => answer(200, organisations),
      'POST /organisations': () => {
        organisations = [created];
        return answer(201, { organisation: created });
      },
      'PATCH /organisations/org-new/profile': answer(200, created),
      'PATCH /organisations/org-new/email-provider': (r: SentRequest) => answer(200, r.body),
    };
    const { server, user } = start(routes, signedIn);
    await user.click(await screen.findByRole('button', { name: /Create an organisation/ }));
    await user.type(screen.getByLabelText('Organisation name'), '  New Co ');
    await user.click(screen.getByRole('button', { name: 'Create' }));
    await screen.findByTestId('company-details');
    expect(server.to('POST /organisations')[0]!.body).toEqual({ name: 'New Co', slug: 'new-co' });
    expect(server.to('POST /organisations')[0]!.headers['x-organisation-id']).toBeUndefined();
    expect((screen.getByLabelText('Company name') as HTMLInputElement).value).toBe('New Co');

    await user.click(screen.getByRole('button', { name: 'Save and continue' }));
    expect(screen.getByRole('alert').textContent).toBe('CIN is required');
    await user.type(screen.getByLabelText('CIN'), ' U12345 ');
    await user.type(screen.getByLabelText('GSTIN'), '29ABCDE1234F1Z5');
    await user.type(screen.getByLabelText('Registered address'), '1 Road, Town');
    await user.click(screen.getByRole('button', { name: 'Save and continue' }));

    // The e-mail server comes next, for the new organisation, and cannot be skipped.
    await screen.findByTestId('email-setup');
    expect(screen.queryByTestId('company-details')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Skip for now' })).toBeNull();
    expect(screen.queryByTestId('workspace-organisation')).toBeNull();
    await user.type(screen.getByLabelText('SMTP host'), 'smtp.newco.test');
    await user.type(screen.getByLabelText('SMTP username'), 'mailer');
    await user.type(screen.getByLabelText('SMTP password'), 'secret');
    await user.type(screen.getByLabelText('From email address'), 'noreply@newco.test');
    await user.click(screen.getByRole('button', { name: 'Complete setup' }));

    expect((await screen.findByTestId('workspace-organisation')).textContent).toBe('New Co');
    expect(server.to('PATCH /organisations/org-new/profile')[0]!.body).toMatchObject({ companyName: 'New Co', cin: 'U12345' });
    expect(server.to('PATCH /organisations/org-new/email-provider')[0]!.body).toMatchObject({ host: 'smtp.newco.test', from: 'noreply@newco.test', enabled: true });
    expect(log.all()).toEqual(
      expect.arrayContaining(['Organisation "New Co" created', 'Company details saved', 'Email settings configured successfully']),
    );
    expect(getActiveOrganisation()).toBe('org-new');
  });

  it('joins an organisation by invitation token and switches to it', async () => {
    let organisations: unknown[] = [];
    const routes = {
      ...baseRoutes([]),
      'GET /organisations': () => answer(200, organisations),
      'POST /organisations/invitations/accept': () => {
        organisations = [borealis];
        return answer(200, { organisationId: 'org-borealis' });
      },
    };
    const { server, user } = start(routes, signedIn);
    await user.click(await screen.findByRole('button', { name: /Join an organisation/ }));
    await user.type(screen.getByLabelText('Invitation token'), 'invite-token{Enter}');
    expect((await screen.findByTestId('workspace-organisation')).textContent).toBe('Borealis Labs');
    expect(server.to('POST /organisations/invitations/accept')[0]!.body).toEqual({ token: 'invite-token' });
  });
});
