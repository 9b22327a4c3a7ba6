import { createContext, useContext, useMemo, type ReactNode } from 'react';
import { RealtimeContext } from '../app/realtime';
import type { MessageOutbox } from './lib/outbox_port';

/**
 * What messaging needs from the app's realtime connection and outbox. Without
 * a provider of its own, messaging uses the app's: the rooms of the realtime
 * connection (when one is running) and the app's outbox (send_queries.ts).
 * A provider replaces them (the development harness, tests).
 */
export interface ChannelRooms {
  connected: boolean;
  joinRealtimeChannel(channelId: string): void;
  leaveRealtimeChannel(channelId: string): void;
}

export interface MessagingServices {
  rooms?: ChannelRooms;
  outbox?: MessageOutbox;
}

const MessagingServicesContext = createContext<MessagingServices>({});

export function MessagingServicesProvider({ value, children }: { value: MessagingServices; children: ReactNode }) {
  return <MessagingServicesContext.Provider value={value}>{children}</MessagingServicesContext.Provider>;
}

export const useMessagingServices = () => useContext(MessagingServicesContext);
/** The provided rooms, else the app's realtime connection's; none outside both. */
export function useChannelRooms(): ChannelRooms | undefined {
  const provided = useContext(MessagingServicesContext).rooms;
  const realtime = useContext(RealtimeContext);
  const connected = realtime?.connected ?? false;
  const join = realtime?.joinRealtimeChannel;
  const leave = realtime?.leaveRealtimeChannel;
  const fromApp = useMemo(
    () => (join && leave ? { connected, joinRealtimeChannel: join, leaveRealtimeChannel: leave } : undefined),
    [connected, join, leave],
  );
  return provided ?? fromApp;
}
