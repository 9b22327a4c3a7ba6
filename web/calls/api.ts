import { apiRequest, path, withQuery } from '../app/api';

/** The least of the calls service that other screens need: the meetings, one meeting, and starting a call with invitees. */

/** Someone who joined a meeting; `leftAt` is empty while they are in it. */
export interface MeetingParticipant {
  userId: string;
  guestName?: string | null;
  leftAt?: string | null;
}

export interface Meeting {
  id: string;
  title: string;
  /** "meeting", "voice_room", "interview", "call" or "voice_call". */
  type?: string;
  status: 'scheduled' | 'started' | 'ended' | 'cancelled' | string;
  createdBy?: string;
  workspaceId?: string | null;
  scheduledAt?: string | null;
  startedAt?: string | null;
  createdAt?: string;
  durationMinutes?: number | null;
  isRecording?: boolean;
  invitees?: { userId: string }[];
  participants?: MeetingParticipant[];
}

export interface CallStart {
  title: string;
  inviteeIds: string[];
  call: boolean;
  workspaceId?: string | null;
  description?: string;
  /** ISO time of a scheduled meeting; none starts it now. */
  scheduledAt?: string | null;
}

function body(input: CallStart): Record<string, unknown> {
  const out: Record<string, unknown> = { title: input.title, inviteeIds: input.inviteeIds, call: input.call };
  if (input.workspaceId) out.workspaceId = input.workspaceId;
  if (input.description) out.description = input.description;
  if (input.scheduledAt) out.scheduledAt = input.scheduledAt;
  return out;
}

/** A video call (or instant meeting) with the invitees. */
export const createMeeting = (input: CallStart) => apiRequest<Meeting>('/meetings', { method: 'POST', body: body(input) });

/** A voice room; with `call` a one-to-one or group voice call. */
export const createVoiceRoom = (input: CallStart) => apiRequest<Meeting>('/meetings/voice-rooms', { method: 'POST', body: body(input) });

/** The organisation's meetings. */
export const getMeetings = () => apiRequest<Meeting[]>('/meetings');

/** One meeting with its participants and recording state. */
export const getMeeting = (id: string) => apiRequest<Meeting>(path`/meetings/${id}`);

export const deleteEndedMeetings = (workspaceId?: string | null) =>
  apiRequest<void>(withQuery('/meetings/ended', { workspaceId: workspaceId ?? undefined }), { method: 'DELETE' });
