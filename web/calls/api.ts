import { apiRequest, withQuery } from '../app/api';

/** The least of the calls service that other screens need: the meeting list and starting a call with invitees. */

export interface Meeting {
  id: string;
  title: string;
  type?: string;
  status: 'scheduled' | 'started' | 'ended' | 'cancelled' | string;
  scheduledAt?: string | null;
  startedAt?: string | null;
  createdAt?: string;
  durationMinutes?: number | null;
}

export interface CallStart {
  title: string;
  inviteeIds: string[];
  call: boolean;
  workspaceId?: string | null;
}

function body(input: CallStart): Record<string, unknown> {
  const out: Record<string, unknown> = { title: input.title, inviteeIds: input.inviteeIds, call: input.call };
  if (input.workspaceId) out.workspaceId = input.workspaceId;
  return out;
}

/** A video call (or instant meeting) with the invitees. */
export const createMeeting = (input: CallStart) => apiRequest<Meeting>('/meetings', { method: 'POST', body: body(input) });

/** A voice room; with `call` a one-to-one or group voice call. */
export const createVoiceRoom = (input: CallStart) => apiRequest<Meeting>('/meetings/voice-rooms', { method: 'POST', body: body(input) });

/** The organisation's meetings. */
export const getMeetings = () => apiRequest<Meeting[]>('/meetings');

export const deleteEndedMeetings = (workspaceId?: string) =>
  apiRequest<void>(withQuery('/meetings/ended', { workspaceId }), { method: 'DELETE' });
