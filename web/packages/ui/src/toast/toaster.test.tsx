import { act, render, screen } from '@testing-library/react';
import { Toaster } from './toaster';
import { toast } from './toast';
import { TOAST_EXIT_MS, toastStore } from './toast_store';

beforeEach(() => {
  vi.useFakeTimers();
  toastStore.getState().clear();
});
afterEach(() => vi.useRealTimers());

it('announces errors as alerts and other toasts as status', () => {
  render(<Toaster />);
  act(() => {
    toast.error('Could not send');
    toast.info('Link copied');
  });
  expect(screen.getByRole('alert')).toHaveProperty('textContent', 'Could not send');
  expect(screen.getByRole('status').textContent).toBe('Link copied');
});

it('removes a toast when Dismiss is pressed, after its slide-out', () => {
  render(<Toaster />);
  act(() => void toast.success('Saved'));
  act(() => screen.getByRole('button', { name: 'Dismiss' }).click());
  expect(screen.queryByText('Saved')).not.toBeNull();
  act(() => vi.advanceTimersByTime(TOAST_EXIT_MS));
  expect(screen.queryByText('Saved')).toBeNull();
});
