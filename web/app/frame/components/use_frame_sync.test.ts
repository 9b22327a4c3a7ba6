// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { getAppliedTimeZone } from '../../lib';
import { initialAppState, useAppStore } from '../../navigation';
import { OWN_PRESENCE_TICK_MS, useOrganisationTimeZone, useOwnPresence } from './use_frame_sync';

describe('frame sync', () => {
  it('applies the organisation time zone and clears it for one without', () => {
    const { rerender } = renderHook(({ tz }: { tz: string | null }) => useOrganisationTimeZone(tz), { initialProps: { tz: 'Asia/Kolkata' as string | null } });
    expect(getAppliedTimeZone()).toBe('Asia/Kolkata');
    rerender({ tz: null });
    expect(getAppliedTimeZone()).toBeFalsy();
  });

  it('turns the own presence offline once its entry is older than 75 s', () => {
    vi.useFakeTimers();
    try {
      useAppStore.setState({ ...initialAppState(), organisationId: 'o1' });
      useAppStore.getState().setUserPresence('me', 'online', 'o1', Date.now());
      const { result } = renderHook(() => useOwnPresence('me'));
      expect(result.current).toBe('online');
      act(() => vi.advanceTimersByTime(OWN_PRESENCE_TICK_MS * 3));
      expect(result.current).toBe('offline');
    } finally {
      vi.useRealTimers();
    }
  });
});
