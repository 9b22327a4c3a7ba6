import { randomInt } from 'node:crypto';
import type { App } from '../core/app.ts';
import type { OrgAccess } from '../auth/guard.ts';
import { badRequest, forbidden, HttpError, notFound } from '../core/http.ts';
import { holds, RESTRICTED_CATEGORIES, roleOf } from '../organisations/roles.ts';
import type { Meeting, MeetingMessage } from './records.ts';

/** Who may read and join a meeting, who conducts it, and how it reads and is announced. */

export const MEETING_ID_PATTERN = /^[A-Za-z0-9-]{1,64}$/;
export const JOIN_CODE_PATTERN = /^[A-Z2-9]{6,10}$/;
const CODE_ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ23456789';
export const CALL_TYPES: ReadonlySet<string> = new Set(['call', 'voice_call']);

export const meetingNotFound = () => notFound('Meeting not found', 'MEETING_NOT_FOUND');
export const meetingEnded = () => new HttpError(409, 'This meeting has ended', 'MEETING_ENDED');

/** The members asked in: the creator and the invitees. */
export const invitedIds = (m: Pick<Meeting, 'createdBy' | 'inviteeIds'>) => [m.createdBy, ...m.inviteeIds];

/**
 * Meetings held in private: calls started from a conversation and interviews. Only those asked in
 * and the organisation's conductors know of them; other meetings are open to the organisation.
 */
export const PRIVATE_TYPES: ReadonlySet<string> = new Set(['call', 'voice_call', 'interview']);

const CONDUCT = 'collaboration.meeting.conduct';

/** Whether the member's role in the meeting's organisation holds the conduct permission. */
function isConductor(app: App, organisationId: string, userId: string): boolean {
  const membership = app.store.memberships.of(organisationId, userId);
  return Boolean(membership && holds(roleOf(membership.roleCategory, membership.isOwner), CONDUCT));
}

/**
 * The one rule of who may see a meeting: list it, read it, its transcript, chat and recordings.
 * Only members of its organisation; of those, the creator and the invitees always, conductors
 * always; for a private meeting nobody else; for any other meeting also every member whose role
 * is not restricted to what they are added to.
 */
export function canReadMeeting(app: App, meeting: Meeting, userId: string): boolean {
  const membership = app.store.memberships.of(meeting.organisationId, userId);
  if (!membership) return false;
  if (invitedIds(meeting).includes(userId)) return true;
  if (isConductor(app, meeting.organisationId, userId)) return true;
  if (PRIVATE_TYPES.has(meeting.type)) return false;
  return !RESTRICTED_CATEGORIES.includes(membership.roleCategory);
}

/** Who may join a meeting, get its relay ticket, be rung or reminded for it, and file into it: whoever may read it. */
export function canJoinMeeting(app: App, meeting: Meeting, userId: string): boolean {
  return canReadMeeting(app, meeting, userId);
}

/** The creator, or a holder of the conduct permission, runs the meeting: ends it, records, invites. */
export function conducts(access: OrgAccess, meeting: Meeting): boolean {
  return meeting.createdBy === access.user.id || holds(access.role, CONDUCT);
}

/** A call between exactly two members. */
export const isOneToOneCall = (meeting: Meeting) => CALL_TYPES.has(meeting.type) && invitedIds(meeting).length === 2;

/**
 * Who ends a running meeting for everyone, of those who may read it: its conductors and, of a
 * one-to-one call, either side (a call's other readers are conductors anyway).
 */
export function canEndMeeting(access: OrgAccess, meeting: Meeting): boolean {
  return conducts(access, meeting) || isOneToOneCall(meeting);
}

/** The meeting named by the path, in the caller's organisation and one they may open; anything else is a 404. */
export function meetingFor(app: App, access: OrgAccess, id: string): Meeting {
  if (!MEETING_ID_PATTERN.test(id)) throw badRequest('Invalid meeting id', 'INVALID_MEETING_ID');
  const meeting = app.store.meetings.get(id);
  if (!meeting || meeting.organisationId !== access.organisation.id || !canReadMeeting(app, meeting, access.user.id)) throw meetingNotFound();
  return meeting;
}

export function requireConduct(access: OrgAccess, meeting: Meeting): void {
  if (!conducts(access, meeting)) throw forbidden('Only the host can do this', 'NOT_MEETING_HOST');
}

/** A join code not used by another meeting. */
export function newJoinCode(app: App): string {
  for (;;) {
    const length = 8;
    let code = '';
    for (let i = 0; i < length; i++) code += CODE_ALPHABET[randomInt(CODE_ALPHABET.length)];
    if (!app.store.meetings.find((m) => m.joinCode === code)) return code;
  }
}

/** A stored meeting as the client reads it. */
export function meetingRecord(m: Meeting) {
  const out: Record<string, unknown> = {
    id: m.id, title: m.title, type: m.type, status: m.status, createdBy: m.createdBy, joinCode: m.joinCode,
    invitees: m.inviteeIds.map((userId) => ({ userId })),
    participants: m.participants.map((p) => (p.guestName === undefined ? { userId: p.userId, leftAt: p.leftAt } : { userId: p.userId, guestName: p.guestName, leftAt: p.leftAt })),
    isRecording: m.isRecording, createdAt: m.createdAt,
  };
  for (const key of ['description', 'workspaceId', 'scheduledAt', 'startedAt', 'endedAt', 'durationMinutes', 'recurrence'] as const) {
    if (m[key] !== undefined) out[key] = m[key];
  }
  return out;
}

export function messageRecord(m: MeetingMessage) {
  return {
    id: m.id, userId: m.userId, senderName: m.senderName, content: m.content, attachments: m.attachments, replyToId: m.replyToId,
    replyTo: m.replyTo, reactions: m.reactions, createdAt: m.createdAt, updatedAt: m.updatedAt,
  };
}

/** A live event of the meeting to its room; `alsoUsers` reach members who are not in the room (lists, ringing). */
export function announce(app: App, meeting: Meeting, event: string, payload: Record<string, unknown>, alsoUsers: string[] = []): void {
  app.hub.toRooms([`meeting:${meeting.id}`, ...alsoUsers.map((id) => `user:${id}`)], event, payload);
}

/** The name a member goes by in a meeting. */
export function displayName(app: App, userId: string): string {
  const user = app.store.users.get(userId);
  return user ? `${user.firstName} ${user.lastName}`.trim() || user.email : 'Participant';
}
