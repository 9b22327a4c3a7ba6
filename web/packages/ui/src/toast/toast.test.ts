import { configureUiKit, uiKitSettings } from '../ui_kit_settings';
import { resetToastThrottle, toast, toastError, toastErrorThrottled } from './toast';
import { TOAST_EXIT_MS, toastStore, type ToastKind } from './toast_store';

const shown = () => toastStore.getState().toasts.filter((t) => !t.leaving).map((t) => [t.kind, t.message]);
const present = () => toastStore.getState().toasts.map((t) => [t.kind, t.message]);
const defaultHumanizer = uiKitSettings.humanizeError;

beforeEach(() => {
  vi.useFakeTimers();
  toastStore.getState().clear();
  resetToastThrottle();
  configureUiKit({ humanizeError: defaultHumanizer });
});
afterEach(() => vi.useRealTimers());

describe('toast de-duplication', () => {
  it('shows one of two identical error toasts raised at once', () => {
    toast.error('Upload failed');
    toast.error('Upload failed');
    expect(shown()).toEqual([['error', 'Upload failed']]);
  });

  it('shows a toast of another kind with the same text', () => {
    toast.error('Saved');
    toast.success('Saved');
    expect(shown()).toEqual([
      ['error', 'Saved'],
      ['success', 'Saved'],
    ]);
  });

  it('stacks toasts with different texts', () => {
    toast.info('One');
    toast.info('Two');
    expect(shown()).toHaveLength(2);
  });

  it('shows the same text again once the first has gone', () => {
    toast.success('Copied');
    vi.advanceTimersByTime(4000);
    expect(toast.success('Copied')).not.toBeNull();
    expect(shown()).toEqual([['success', 'Copied']]);
  });
});

describe('toast lifetime', () => {
  it.each<[ToastKind, number]>([
    ['error', 6000],
    ['success', 4000],
    ['info', 5000],
  ])('%s stays %i ms, then slides out for 300 ms', (kind, lifetime) => {
    toast[kind]('Hello');
    vi.advanceTimersByTime(lifetime - 1);
    expect(shown()).toEqual([[kind, 'Hello']]);
    vi.advanceTimersByTime(1);
    expect(shown()).toEqual([]);
    expect(present()).toEqual([[kind, 'Hello']]);
    vi.advanceTimersByTime(TOAST_EXIT_MS);
    expect(present()).toEqual([]);
  });

  it('dismissing slides the toast out at once and removes it after the slide', () => {
    const id = toast.error('Nope')!;
    toastStore.getState().dismiss(id);
    expect(shown()).toEqual([]);
    vi.advanceTimersByTime(TOAST_EXIT_MS);
    expect(present()).toEqual([]);
  });
});

describe('toastError', () => {
  it('shows the humanised text of the failure', () => {
    configureUiKit({ humanizeError: (e, fallback) => (e instanceof Error ? `plain: ${e.message}` : fallback) });
    toastError(new Error('jwt expired'));
    expect(shown()).toEqual([['error', 'plain: jwt expired']]);
  });

  it.each([
    [undefined, undefined, 'Something went wrong. Please try again.'],
    [{}, "Couldn't save file", "Couldn't save file"],
    ['Disk full', undefined, 'Disk full'],
  ])('without a configured humaniser shows the failure %j or the fallback', (error, fallback, want) => {
    toastError(error, fallback);
    expect(shown()).toEqual([['error', want]]);
  });
});

describe('toastErrorThrottled', () => {
  it('shows one text at most once within the window', () => {
    toastErrorThrottled(new Error('Server down'));
    toastStore.getState().clear();
    vi.advanceTimersByTime(29999);
    expect(toastErrorThrottled(new Error('Server down'))).toBeNull();
    expect(shown()).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(toastErrorThrottled(new Error('Server down'))).not.toBeNull();
    expect(shown()).toEqual([['error', 'Server down']]);
  });

  it('keeps a window per text and honours a shorter window', () => {
    toastErrorThrottled('A', 1000);
    toastErrorThrottled('B', 1000);
    expect(shown()).toHaveLength(2);
    toastStore.getState().clear();
    vi.advanceTimersByTime(1000);
    toastErrorThrottled('A', 1000);
    expect(shown()).toEqual([['error', 'A']]);
  });
});
