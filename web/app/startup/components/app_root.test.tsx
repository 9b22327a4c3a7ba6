import { QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useAppStore } from '../../navigation';
import { createAppQueryClient } from '../../query';
import { installFakeClock, installMemoryVault, resetFakes, installFakeRoutes } from '../../testing';
import { registerGuestScreen } from '../guest_screen_registry';
import { AppRoot } from './app_root';

const JOIN_TOKEN = `mtg_1.1700000000.${'ab12'.repeat(16)}`;

function renderRoot(splashMs?: number) {
  installMemoryVault();
  installFakeRoutes({});
  return render(
    <QueryClientProvider client={createAppQueryClient()}>
      <AppRoot splashMs={splashMs} />
    </QueryClientProvider>,
  );
}

afterEach(() => {
  resetFakes();
  delete (window as { __ZENTROVA_ONE__?: unknown }).__ZENTROVA_ONE__;
});

it('keeps the splash for 4000 ms even though the sign-in screen is ready sooner', async () => {
  const time = installFakeClock();
  renderRoot();
  expect(time.liveTimers().map((t) => t.ms)).toEqual([4000]);
  // everything else is ready at once, yet the splash stays until its time has come
  await new Promise((resolve) => setTimeout(resolve, 50));
  expect(screen.getByTestId('splash')).toBeTruthy();
  expect(screen.getAllByAltText('Zentrova One').map((logo) => logo.getAttribute('src'))).toEqual(['/Zentrova%20One.svg', '/Zentrova%20One-Splash-logo.svg']);
  act(() => time.fireTimer());
  await screen.findByTestId('sign-in-screen');
  expect(screen.queryByTestId('splash')).toBeNull();
});

it('opens a meeting link given at launch inside the shell as the guest screen instead of the splash', async () => {
  const listeners: string[] = [];
  (window as { __ZENTROVA_ONE__?: unknown }).__ZENTROVA_ONE__ = {
    invoke: async (command: string) => (command === 'get_deep_link' ? [`zentrova-one://join/${JOIN_TOKEN}`] : null),
    listen: async (event: string) => {
      listeners.push(event);
      return () => {};
    },
  };
  const user = userEvent.setup({ delay: null });
  renderRoot(60_000);
  expect((await screen.findByTestId('guest-token')).textContent).toBe(JOIN_TOKEN);
  expect(useAppStore.getState().guestMeetingToken).toBe(JOIN_TOKEN);
  expect(listeners).toContain('deep-link://new-url');
  await user.click(screen.getByRole('button', { name: 'Back' }));
  expect(screen.getByTestId('splash')).toBeTruthy();
  expect(useAppStore.getState().guestMeetingToken).toBeNull();
});

it('"Join as guest" on the sign-in screen opens the guest screen without a link', async () => {
  const user = userEvent.setup({ delay: null });
  renderRoot(0);
  await user.click(await screen.findByRole('button', { name: 'Join as guest' }));
  expect(screen.getByText('Paste your meeting link to join.')).toBeTruthy();
  expect(useAppStore.getState().guestMeetingToken).toBe('');
});

describe('the guest route', () => {
  afterEach(() => {
    registerGuestScreen(undefined);
    window.history.replaceState(null, '', '/');
  });

  it('a page opened at /join/<token> shows the registered guest screen at once, and leaving it returns to the app address', async () => {
    registerGuestScreen(async () => ({
      default: ({ initialToken, onExit }: { initialToken: string; onExit(): void }) => (
        <button type="button" onClick={onExit}>
          {`guest ${initialToken}`}
        </button>
      ),
    }));
    window.history.replaceState(null, '', `/join/${JOIN_TOKEN}`);
    const user = userEvent.setup({ delay: null });
    renderRoot(60_000);
    await user.click(await screen.findByRole('button', { name: `guest ${JOIN_TOKEN}` }));
    expect([window.location.pathname, useAppStore.getState().guestMeetingToken]).toEqual(['/', null]);
    expect(screen.getByTestId('splash')).toBeTruthy();
  });

  it('a screen that sets the guest token in the store switches the root to guest mode', async () => {
    renderRoot(60_000);
    act(() => useAppStore.getState().setGuestMeetingToken(JOIN_TOKEN));
    expect((await screen.findByTestId('guest-token')).textContent).toBe(JOIN_TOKEN);
  });
});

describe("the splash's picture behind the page", () => {
  const preloads = () => [...document.head.querySelectorAll('link[rel="preload"][as="image"]')].map((link) => link.getAttribute('href'));
  beforeEach(() => {
    useAppStore.getState().setGuestMeetingToken(null);
    delete document.documentElement.dataset.started;
    for (const href of ['/Splash-background.png', '/Zentrova One.svg']) {
      const link = document.createElement('link');
      for (const [name, value] of [['rel', 'preload'], ['as', 'image'], ['href', href]] as const) link.setAttribute(name, value);
      document.head.append(link);
    }
  });
  afterEach(() => {
    window.history.replaceState(null, '', '/');
    delete document.documentElement.dataset.started;
    document.head.querySelectorAll('link[rel="preload"]').forEach((link) => link.remove());
  });
  const released = () => ({ started: document.documentElement.dataset.started !== undefined, preloads: preloads() });

  it('stays while the splash shows and goes with it, preloads and all', async () => {
    const time = installFakeClock();
    renderRoot();
    expect(screen.getByTestId('splash')).toBeTruthy();
    expect(released()).toEqual({ started: false, preloads: ['/Splash-background.png', '/Zentrova One.svg'] });
    act(() => time.fireTimer());
    await screen.findByTestId('sign-in-screen');
    expect(released()).toEqual({ started: true, preloads: [] });
  });

  it('goes at once on a page opened at a meeting link, where no splash shows', async () => {
    window.history.replaceState(null, '', `/join/${JOIN_TOKEN}`);
    renderRoot(60_000);
    await screen.findByTestId('guest-token');
    expect(released()).toEqual({ started: true, preloads: [] });
  });
});
