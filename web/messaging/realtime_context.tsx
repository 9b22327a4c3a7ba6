import { createContext, useContext, type ReactNode } from 'react';
import type { MessageOutbox } from './lib/outbox_port';

/**
 * What messaging needs from the app's realtime connection and outbox. The app
 * provides them once (from `useRealtime()` and the outbox); without a provider
 * the hooks still read and send, but join no rooms and cannot queue.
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
export const useChannelRooms = () => useContext(MessagingServicesContext).rooms;
