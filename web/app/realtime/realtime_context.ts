import { createContext, useContext } from 'react';
import type { CallRingSignal, OutgoingCall } from './call_signals';
import type { RealtimeHandler, RealtimeSocket } from './connection';

/** What every screen reaches through `useRealtime`. */
export interface RealtimeValue {
  socket: RealtimeSocket | null;
  connected: boolean;
  outgoingCall: OutgoingCall | null;
  joinRealtimeChannel(id: string): void;
  leaveRealtimeChannel(id: string): void;
  joinRealtimeProject(id: string): void;
  leaveRealtimeProject(id: string): void;
  joinRealtimeMeeting(id: string): void;
  leaveRealtimeMeeting(id: string): void;
  sendTyping(channelId: string, isTyping: boolean): void;
  sendPresence(channelId: string, status: string): void;
  sendReadReceipt(channelId: string, messageId: string): void;
  sendCallRing(ring: CallRingSignal, options?: { trackOutgoing?: boolean }): void;
  sendCallCancel(meetingId: string): void;
  sendCallResponse(response: { meetingId: string; response: string; [field: string]: unknown }): void;
  reconnect(): void;
  onRealtimeEvent(event: string, handler: RealtimeHandler): () => void;
}

export const RealtimeContext = createContext<RealtimeValue | null>(null);

export function useRealtime(): RealtimeValue {
  const value = useContext(RealtimeContext);
  if (!value) throw new Error('useRealtime must be used within RealtimeProvider');
  return value;
}
