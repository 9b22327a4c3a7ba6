// The views, their access and the notification routes, registered as at start-up.
import '../../features';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen } from '@testing-library/react';
import { initialAppState, useAppStore } from '../../navigation';
import { NotificationToastStack } from './notification_toast_stack';

const renderStack = () =>
  render(
    <QueryClientProvider client={new QueryClient()}>
      <NotificationToastStack />
    </QueryClientProvider>,
  );

beforeEach(() => useAppStore.setState(initialAppState()));

describe('notification cards', () => {
  it.each([
    ['a card with a target opens it', { resourceType: 'payslip', link: null }, 'my-payroll'],
    ['a card that leads nowhere opens the inbox', { resourceType: 'mystery', link: null }, 'inbox'],
  ])('%s', (_name, target, view) => {
    useAppStore.getState().addNotificationToast({ id: 'n1', title: 'Hello', body: '', ...target });
    renderStack();
    fireEvent.click(screen.getByText('Hello'));
    expect(useAppStore.getState().activeView).toBe(view);
    expect(useAppStore.getState().notificationToasts).toEqual([]);
  });

  it('the close button removes the card without opening anything', () => {
    useAppStore.getState().addNotificationToast({ id: 'n1', title: 'Hello', body: '', resourceType: 'payslip', link: null });
    renderStack();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(useAppStore.getState().activeView).toBe('home');
    expect(useAppStore.getState().notificationToasts).toEqual([]);
  });

  it('a card leaves after ten seconds and a slide of 300 ms', () => {
    vi.useFakeTimers();
    try {
      useAppStore.getState().addNotificationToast({ id: 'n1', title: 'Hello', body: '', resourceType: null, link: null });
      renderStack();
      act(() => vi.advanceTimersByTime(10_000));
      expect(useAppStore.getState().notificationToasts).toHaveLength(1);
      act(() => vi.advanceTimersByTime(300));
      expect(useAppStore.getState().notificationToasts).toHaveLength(0);
    } finally {
      vi.useRealTimers();
    }
  });
});
