/** Records of meetings: the meetings, their chat and transcript, and the calls ringing for them. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export type MeetingType = 'meeting' | 'voice_room' | 'interview' | 'call' | 'voice_call';
export type MeetingStatus = 'scheduled' | 'started' | 'ended';

/** Someone who joined; a guest's user id begins "guest.". */
export interface Participant {
  userId: string;
  guestName?: string;
  leftAt: string | null;
}

export interface Meeting {
  id: string;
  organisationId: string;
  title: string;
  description?: string;
  type: MeetingType;
  status: MeetingStatus;
  createdBy: string;
  workspaceId?: string;
  scheduledAt?: string;
  startedAt?: string;
  endedAt?: string;
  durationMinutes?: number;
  recurrence?: string;
  joinCode: string;
  /** Invited members, without the creator. */
  inviteeIds: string[];
  participants: Participant[];
  isRecording: boolean;
  createdAt: string;
  /** Who shares a screen and who has a hand raised now. */
  screenSharing: string[];
  raisedHands: string[];
}

export interface MeetingAttachment {
  fileId: string;
  name: string;
  mimeType: string;
  size: number;
}

export interface MeetingMessage {
  id: string;
  meetingId: string;
  userId: string;
  senderName: string;
  content: string;
  attachments: MeetingAttachment[];
  replyToId: string | null;
  replyTo: { userId: string; content: string } | null;
  reactions: { emoji: string; userId: string }[];
  createdAt: string;
  updatedAt: string;
  /** Order of arrival, for cursor pages (times can tie). */
  seq: number;
}

export interface TranscriptLine {
  id: string;
  meetingId: string;
  userId: string;
  speaker: string;
  text: string;
  createdAt: string;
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
    meetingMessages: Collection<MeetingMessage>;
    transcriptLines: Collection<TranscriptLine>;
    /** Meeting id → the call ringing for it. */
    callRings: Map<string, CallRing>;
  }
}

export function registerCollections(store: Store): void {
  store.add('meetings', new Collection<Meeting>());
  store.add('meetingMessages', new Collection<MeetingMessage>());
  store.add('transcriptLines', new Collection<TranscriptLine>());
  store.add('callRings', new Map());
}
