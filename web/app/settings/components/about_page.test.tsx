import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { WEB_BUILD_VERSION } from '../lib/about_texts';
import { CHECK_FOR_UPDATES_EVENT, UPDATE_CHECK_RESULT_EVENT } from '../lib/update_texts';
import { AboutPage } from './about_page';

type BridgeWindow = { __ZENTROVA_ONE__?: unknown };
afterEach(() => delete (window as unknown as BridgeWindow).__ZENTROVA_ONE__);

describe('the about page', () => {
  it('shows the web build version outside the shell, with no update button', () => {
    render(<AboutPage />);
    expect(screen.getByText(`Version ${WEB_BUILD_VERSION}`)).toBeTruthy();
    expect(screen.getByText('Check for the latest updates')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Check for Updates' })).toBeNull();
  });

  it('shows the shell version and asks the update prompt for a manual check', async () => {
    (window as unknown as BridgeWindow).__ZENTROVA_ONE__ = {
      invoke: async (command: string) => (command === 'get_app_info' ? { name: 'Zentrova One', version: '2.0.1' } : null),
      listen: async () => () => {},
    };
    const asked = vi.fn();
    window.addEventListener(CHECK_FOR_UPDATES_EVENT, asked);
    render(<AboutPage />);
    expect(await screen.findByText('Version 2.0.1')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Check for Updates' }));
    expect(asked).toHaveBeenCalledTimes(1);
    expect(screen.getByText('Checking for updates…')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Checking...' })).toBeTruthy();
    act(() => void window.dispatchEvent(new CustomEvent(UPDATE_CHECK_RESULT_EVENT, { detail: 'latest' })));
    expect(screen.getByText('You are on the latest version')).toBeTruthy();
    window.removeEventListener(CHECK_FOR_UPDATES_EVENT, asked);
  });

  it('opens a legal document numbered by section and goes back', async () => {
    render(<AboutPage />);
    await userEvent.click(screen.getByRole('button', { name: 'Read Terms' }));
    expect(screen.getByRole('heading', { name: 'Terms of Service' })).toBeTruthy();
    expect(screen.getByRole('heading', { name: '1. Using the service' })).toBeTruthy();
    expect(screen.getByText(/^Last updated: /)).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Back to About' }));
    expect(screen.getByRole('button', { name: 'Read Terms' })).toBeTruthy();
  });
});
