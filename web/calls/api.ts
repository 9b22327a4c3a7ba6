import { apiRequest, path, withQuery } from '../app/api';

/**
 * The meetings service of members: every call, meeting, voice room and
 * interview is a `Meeting` held by the server. Guests' calls are in
 * `guest_api.ts`.
 */

/** Someone who joined a meeting; `leftAt` is empty while they are in it. Guests' ids begin "guest.". */
export interface MeetingParticipant {
  userId: string;
  guestName?: string | null;
  leftAt?: string | null;
}

export type MeetingType = 'meeting' | 'voice_room' | 'interview' | 'call' | 'voice_call';
export type MeetingStatus = 'scheduled' | 'started' | 'ended';
/** Empty: does not repeat. */
export type MeetingRecurrence = '' | 'daily' | 'weekly' | 'monthly';

export interface Meeting {
  id: string;
  title: string;
  description?: string | null;
  type?: MeetingType | string;
  status: MeetingStatus | string;
  /** The host. */
  createdBy?: string;
  workspaceId?: string | null;
  scheduledAt?: string | null;
  startedAt?: string | null;
  endedAt?: string | null;
  durationMinutes?: number | null;
  recurrence?: MeetingRecurrence | string | null;
  joinCode?: string | null;
  invitees?: { userId: string }[];
  participants?: MeetingParticipant[];
  isRecording?: boolean;
  createdAt?: string;
}

export interface MeetingShareLink {
  url: string;
  expiresAt: string;
}

export interface MeetingCalendarEvent {
  id: string;
  /** The meeting's id when the event is a meeting. */
  sourceId?: string | null;
  title: string;
  startsAt: string;
}

export interface MeetingAvailability {
  intervals: { userIds: string[]; [field: string]: unknown }[];
}

/** A member's ticket to the media relay room of a meeting. */
export interface MemberRoomTicket {
  token: string;
}

export interface MeetingAttachment {
  fileId: string;
  name: string;
  mimeType: string;
  size: number;
}

export interface MeetingMessage {
  id: string;
  userId: string;
  senderName: string;
  content: string;
  attachments: MeetingAttachment[];
  replyToId?: string | null;
  replyTo?: { userId: string; content: string } | null;
  reactions: { emoji: string; userId: string }[];
  createdAt: string;
  updatedAt?: string | null;
}

/** A line as the room reads it back. */
export interface TranscriptLine {
  userId: string;
  speaker: string;
  text: string;
}

export interface MeetingReaction {
  id: string;
  emoji: string;
  userId: string;
}

export interface RaisedHand {
  userId: string;
  raised: boolean;
}

/** What starting a call or creating a meeting sends. */
export interface CallStart {
  title: string;
  inviteeIds: string[];
  /** Started from a conversation: a call rather than a meeting. */
  call: boolean;
  workspaceId?: string | null;
  description?: string;
  /** ISO time of a scheduled meeting; none starts it now. */
  scheduledAt?: string | null;
  durationMinutes?: number | null;
  recurrence?: MeetingRecurrence | null;
}

function body(input: CallStart): Record<string, unknown> {
  const out: Record<string, unknown> = { title: input.title, inviteeIds: input.inviteeIds, call: input.call };
  if (input.workspaceId) out.workspaceId = input.workspaceId;
  if (input.description) out.description = input.description;
  if (input.scheduledAt) out.scheduledAt = input.scheduledAt;
  if (input.durationMinutes != null) out.durationMinutes = input.durationMinutes;
  if (input.recurrence) out.recurrence = input.recurrence;
  return out;
}

const post = <T = void>(url: string, payload?: unknown) =>
  apiRequest<T>(url, payload === undefined ? { method: 'POST' } : { method: 'POST', body: payload });

/** A video call (or a meeting, instant or scheduled) with the invitees. */
export const createMeeting = (input: CallStart) => post<Meeting>('/meetings', body(input));

/** A voice room; with `call` a one-to-one or group voice call. */
export const createVoiceRoom = (input: CallStart) => {
  const { title, inviteeIds, call, workspaceId } = input;
  return post<Meeting>('/meetings/voice-rooms', body({ title, inviteeIds, call, workspaceId }));
};

export const getMeetings = () => apiRequest<Meeting[]>('/meetings');
export const getMeeting = (id: string) => apiRequest<Meeting>(path`/meetings/${id}`);

export interface CalendarRange {
  from?: string | null;
  to?: string | null;
}

export const getCalendarEvents = (range: CalendarRange = {}) =>
  apiRequest<MeetingCalendarEvent[]>(withQuery('/meetings/calendar/events', { from: range.from ?? undefined, to: range.to ?? undefined }));

/**
 * A join code as members type it: upper case, without white space or "-";
 * null unless 6 to 10 of A–Z and 2–9 remain.
 */
export function normaliseJoinCode(text: string): string | null {
  const code = text.toUpperCase().replace(/[\s-]+/g, '');
  return /^[A-Z2-9]{6,10}$/.test(code) ? code : null;
}

export const getMeetingByCode = (code: string) => apiRequest<Meeting>(path`/meetings/code/${code.trim().toUpperCase()}`);

export interface AvailabilityQuery extends CalendarRange {
  userIds: readonly string[];
}

export const getMeetingAvailability = (query: AvailabilityQuery) =>
  apiRequest<MeetingAvailability>(
    withQuery('/meetings/calendar/availability', { userIds: query.userIds, from: query.from ?? undefined, to: query.to ?? undefined }),
  );

export const startMeeting = (id: string) => post<Meeting>(path`/meetings/${id}/start`);
export const endMeeting = (id: string) => post(path`/meetings/${id}/end`);
export const joinMeeting = (id: string, name: string) => post(path`/meetings/${id}/join`, { name });
export const leaveMeeting = (id: string) => post(path`/meetings/${id}/leave`);
export const getSfuToken = (id: string) => post<MemberRoomTicket>(path`/meetings/${id}/sfu-token`);
export const getMeetingShareLink = (id: string) => post<MeetingShareLink>(path`/meetings/${id}/share-link`);
export const inviteMeetingParticipants = (id: string, userIds: readonly string[]) => post(path`/meetings/${id}/invitees`, { userIds });
export const sendMeetingGuestInvites = (id: string, emails: readonly string[]) =>
  post<{ sent: number }>(path`/meetings/${id}/guest-invites`, { emails });
export const setScreenShare = (id: string, isScreenSharing: boolean) => post(path`/meetings/${id}/screen-share`, { isScreenSharing });

export const deleteEndedMeetings = (workspaceId?: string | null) =>
  apiRequest<void>(withQuery('/meetings/ended', { workspaceId: workspaceId ?? undefined }), { method: 'DELETE' });

export const getMeetingMessages = (id: string, options: { limit?: number; cursor?: string | null } = {}) =>
  apiRequest<{ items: MeetingMessage[] }>(
    withQuery(path`/meetings/${id}/messages`, { limit: options.limit ?? 50, cursor: options.cursor ?? undefined }),
  );

export const getMeetingTranscript = (id: string) => apiRequest<{ items: TranscriptLine[] }>(path`/meetings/${id}/transcript`);

export interface NewMeetingMessage {
  content: string;
  attachments?: MeetingAttachment[];
  replyToId?: string | null;
}

export const createMeetingMessage = (id: string, message: NewMeetingMessage) =>
  post<MeetingMessage>(path`/meetings/${id}/messages`, {
    content: message.content,
    attachments: message.attachments ?? [],
    replyToId: message.replyToId ?? null,
  });

export const reactToMeetingMessage = (id: string, messageId: string, emoji: string) =>
  post<{ reactions: MeetingMessage['reactions'] }>(path`/meetings/${id}/messages/${messageId}/reactions`, { emoji });

export const updateMeetingMessage = (id: string, messageId: string, content: string) =>
  apiRequest<MeetingMessage>(path`/meetings/${id}/messages/${messageId}`, { method: 'PUT', body: { content } });

export const deleteMeetingMessage = (id: string, messageId: string) =>
  apiRequest<void>(path`/meetings/${id}/messages/${messageId}`, { method: 'DELETE' });

export const postMeetingTranscriptLines = (id: string, lines: readonly { text: string; speaker: string }[]) =>
  post(path`/meetings/${id}/transcript-lines`, { lines });

export const createMeetingReaction = (id: string, emoji: string) => post<MeetingReaction>(path`/meetings/${id}/reactions`, { emoji });
export const getMeetingRaiseHands = (id: string) => apiRequest<RaisedHand[]>(path`/meetings/${id}/raise-hands`);
export const updateMeetingRaiseHand = (id: string, raised: boolean) => post(path`/meetings/${id}/raise-hand`, { raised });
export const setMeetingRecording = (id: string, recording: boolean) => post(path`/meetings/${id}/recording`, { recording });

/** An AI summary of a meeting's transcript or chat. */
export const summarize = (prompt: string, sourceText: string) => post<{ result: string }>('/ai/summarize', { prompt, sourceText });

/** A token for the live speech-to-text service. */
export const createScribeToken = () => post<{ token: string }>('/ai/scribe-token');
