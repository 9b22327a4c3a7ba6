import { renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { RealtimeContext, type RealtimeValue } from '../app/realtime';
import { MessagingServicesProvider, useChannelRooms, type ChannelRooms } from './realtime_context';

function appRealtime(connected: boolean) {
  const joined: string[] = [];
  const value = {
    connected,
    joinRealtimeChannel: (id: string) => void joined.push(`join ${id}`),
    leaveRealtimeChannel: (id: string) => void joined.push(`leave ${id}`),
  } as unknown as RealtimeValue;
  return { value, joined };
}

describe('useChannelRooms', () => {
  it("uses the app's realtime connection when messaging has no provider of its own", () => {
    const app = appRealtime(true);
    const wrapper = ({ children }: { children: ReactNode }) => <RealtimeContext.Provider value={app.value}>{children}</RealtimeContext.Provider>;
    const { result } = renderHook(() => useChannelRooms(), { wrapper });
    expect(result.current?.connected).toBe(true);
    result.current?.joinRealtimeChannel('c1');
    result.current?.leaveRealtimeChannel('c1');
    expect(app.joined).toEqual(['join c1', 'leave c1']);
  });

  it('prefers the rooms a provider gives, and has none outside both', () => {
    const app = appRealtime(true);
    const given: ChannelRooms = { connected: false, joinRealtimeChannel: () => {}, leaveRealtimeChannel: () => {} };
    const wrapper = ({ children }: { children: ReactNode }) => (
      <RealtimeContext.Provider value={app.value}>
        <MessagingServicesProvider value={{ rooms: given }}>{children}</MessagingServicesProvider>
      </RealtimeContext.Provider>
    );
    expect(renderHook(() => useChannelRooms(), { wrapper }).result.current).toBe(given);
    expect(renderHook(() => useChannelRooms()).result.current).toBeUndefined();
  });
});
