import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { readStoredValue, writeStoredValue } from '../../platform';
import { CHECK_FOR_UPDATES_EVENT, DISMISSED_UPDATE_KEY, UPDATE_CHECK_RESULT_EVENT } from '../lib/update_texts';
import { UPDATER_PROGRESS_EVENT } from '../updater_client';
import { createUpdateController, UpdatePrompt } from './update_prompt';

/** A stand-in for the shell's bridge: answers commands from a table and can send events. */
function fakeShell(answers: Record<string, (args: unknown) => unknown>) {
  const handlers = new Map<string, (event: { payload: unknown }) => void>();
  const invoke = vi.fn(async (command: string, args?: unknown) => {
    const answer = answers[command];
    if (!answer) throw new Error(`unexpected command ${command}`);
    return answer(args);
  });
  (window as unknown as { __ZENTROVA_ONE__?: unknown }).__ZENTROVA_ONE__ = {
    invoke,
    listen: async (event: string, handler: (event: { payload: unknown }) => void) => {
      handlers.set(event, handler);
      return () => handlers.delete(event);
    },
  };
  return { invoke, send: (event: string, payload: unknown) => act(() => handlers.get(event)?.({ payload })) };
}

function deferred<T = unknown>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

const UPDATE = { rid: 7, version: '1.4.0', currentVersion: '1.3.9', body: 'Faster start-up.' };
const MiB = 1_048_576;

function mount(answers: Record<string, (args: unknown) => unknown>) {
  const shell = fakeShell(answers);
  const controller = createUpdateController();
  const results: string[] = [];
  window.addEventListener(UPDATE_CHECK_RESULT_EVENT, (e) => results.push((e as CustomEvent<string>).detail));
  render(<UpdatePrompt controller={controller} />);
  return { ...shell, controller, results };
}

beforeEach(() => writeStoredValue(DISMISSED_UPDATE_KEY, null));
afterEach(() => {
  delete (window as unknown as { __ZENTROVA_ONE__?: unknown }).__ZENTROVA_ONE__;
});

describe('the update flow inside the shell', () => {
  it('says "latest" after a manual check that finds nothing and shows no dialog', async () => {
    const { results, invoke } = mount({ 'plugin:updater|check': () => null });
    await waitFor(() => expect(invoke).toHaveBeenCalledTimes(1));
    act(() => void window.dispatchEvent(new Event(CHECK_FOR_UPDATES_EVENT)));
    await waitFor(() => expect(results).toEqual(['latest']));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('goes from available to downloading with progress, to installed, to restart', async () => {
    const install = deferred();
    const { send, invoke } = mount({
      'plugin:updater|check': () => UPDATE,
      'plugin:updater|download_and_install': () => install.promise,
      'plugin:process|restart': () => null,
    });
    expect(await screen.findByRole('heading', { name: 'Update available — v1.4.0' })).toBeTruthy();
    expect(screen.getByText('A new version of Zentrova One is available (you have v1.3.9).')).toBeTruthy();
    expect(screen.getByText('Faster start-up.')).toBeTruthy();

    await userEvent.click(screen.getByRole('button', { name: 'Update now' }));
    expect(await screen.findByText('Downloading and installing the update…')).toBeTruthy();
    expect(invoke).toHaveBeenCalledWith('plugin:updater|download_and_install', { rid: 7 }, undefined);
    send(UPDATER_PROGRESS_EVENT, { rid: 7, event: 'Started', contentLength: 20 * MiB });
    send(UPDATER_PROGRESS_EVENT, { rid: 6, event: 'Progress', chunkLength: 9 * MiB });
    send(UPDATER_PROGRESS_EVENT, { rid: 7, event: 'Progress', chunkLength: 5 * MiB });
    expect(screen.getByText('25% — 5.0 MB of 20 MB')).toBeTruthy();
    await userEvent.keyboard('{Escape}');
    expect(screen.getByText('Downloading and installing the update…')).toBeTruthy();

    await act(async () => install.resolve(null));
    expect(await screen.findByRole('heading', { name: 'Update ready to restart' })).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Restart now' }));
    expect(invoke).toHaveBeenCalledWith('plugin:process|restart', {}, undefined);
  });

  it('shows the megabytes so far while the download size is unknown', async () => {
    const { send } = mount({ 'plugin:updater|check': () => UPDATE, 'plugin:updater|download_and_install': () => new Promise(() => {}) });
    await userEvent.click(await screen.findByRole('button', { name: 'Update now' }));
    send(UPDATER_PROGRESS_EVENT, { rid: 7, event: 'Started', contentLength: null });
    send(UPDATER_PROGRESS_EVENT, { event: 'Progress', data: { chunkLength: 3 * MiB } });
    expect(screen.getByText('3.0 MB downloaded')).toBeTruthy();
  });

  it.each([
    ['a failed install', 'plugin:updater|download_and_install', 'Update now', "The update couldn't be installed — please try again or download it manually."],
    ['a failed restart', 'plugin:process|restart', 'Restart now', "Couldn't restart the app — please quit and reopen it manually."],
  ])('reports %s in plain words and offers a way on', async (_, failing, button, text) => {
    const answers: Record<string, (args: unknown) => unknown> = {
      'plugin:updater|check': () => UPDATE,
      'plugin:updater|download_and_install': () => null,
      'plugin:process|restart': () => null,
      [failing]: () => {
        throw new Error('');
      },
    };
    mount(answers);
    if (button === 'Restart now') await userEvent.click(await screen.findByRole('button', { name: 'Update now' }));
    await userEvent.click(await screen.findByRole('button', { name: button }));
    expect(await screen.findByText(text)).toBeTruthy();
  });

  it('reports a failed manual check, but keeps an automatic one quiet', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { results } = mount({
      'plugin:updater|check': () => {
        throw new Error('');
      },
    });
    await waitFor(() => expect(error).toHaveBeenCalledWith('[updater] update check failed:', expect.any(Error)));
    expect(screen.queryByRole('dialog')).toBeNull();
    act(() => void window.dispatchEvent(new Event(CHECK_FOR_UPDATES_EVENT)));
    expect(await screen.findByRole('heading', { name: 'Update failed' })).toBeTruthy();
    expect(screen.getByText("Couldn't check for updates — please try again later.")).toBeTruthy();
    expect(results).toEqual(['error']);
    expect(screen.getByRole('button', { name: 'Retry' })).toBeTruthy();
    error.mockRestore();
  });

  it('skips a version dismissed with "Not now" on automatic checks but shows it on a manual one', async () => {
    const { controller } = mount({ 'plugin:updater|check': () => UPDATE });
    await userEvent.click(await screen.findByRole('button', { name: 'Not now' }));
    expect(readStoredValue(DISMISSED_UPDATE_KEY)).toBe('1.4.0');
    await act(() => controller.check(false));
    expect(screen.queryByRole('dialog')).toBeNull();
    await act(() => controller.check(true));
    expect(screen.getByRole('heading', { name: 'Update available — v1.4.0' })).toBeTruthy();
  });

  it('runs no automatic check while an update is shown', async () => {
    const { controller, invoke } = mount({ 'plugin:updater|check': () => UPDATE });
    await screen.findByRole('button', { name: 'Update now' });
    await act(() => controller.check(false));
    expect(invoke).toHaveBeenCalledTimes(1);
  });

  it('does nothing outside the shell', () => {
    const { container } = render(<UpdatePrompt />);
    expect(container.innerHTML).toBe('');
  });
});
