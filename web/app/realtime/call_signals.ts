/**
 * The shapes of an outgoing call as the connection offers it to screens
 * (`sendCallRing`, `outgoingCall`). The ring itself, its time-outs and how an
 * unanswered call ends belong to calls (web/calls/ringing).
 */

export type CallMediaKind = 'audio' | 'video';
export type UnansweredStatus = 'missed' | 'declined' | 'unavailable';

export interface CallRingSignal {
  meetingId: string;
  userIds: string[];
  kind: CallMediaKind;
  title: string;
  channelId?: string | null;
  callerName?: string;
}

export interface OutgoingCall {
  meetingId: string;
  kind: CallMediaKind;
  title: string;
  channelId: string | null;
  userIds: string[];
}
