/** Records of meetings: the meetings and the calls ringing for them. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export interface Meeting {
  id: string;
  organisationId: string;
  title: string;
  participantIds: string[];
  /** "meeting", "call", "voice_room" or "voice_call"; seeded meetings have none and read as "meeting". */
  type?: string;
  createdBy?: string;
  createdAt?: string;
  isRecording?: boolean;
}

/** A call ringing for a meeting: who rang, who still rings, and when it is forgotten unanswered. */
export interface CallRing {
  callerId: string;
  organisationId: string;
  ringing: Set<string>;
  expiresAt: number;
}

declare module '../core/store.ts' {
  interface Collections {
    meetings: Collection<Meeting>;
    /** Meeting id → the call ringing for it. */
    callRings: Map<string, CallRing>;
  }
}

export function registerCollections(store: Store): void {
  store.add('meetings', new Collection<Meeting>());
  store.add('callRings', new Map());
}
