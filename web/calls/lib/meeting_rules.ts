import type { Meeting } from '../api';

/** Record types that open in the voice view: voice rooms and the voice calls started from a conversation. */
const VOICE_TYPES = new Set(['voice_room', 'voice_call']);

export function isVoiceRoom(meeting: Pick<Meeting, 'type'>): boolean {
  return VOICE_TYPES.has(meeting.type ?? '');
}

/** The view a meeting opens in: `voice` for voice rooms, else `meeting`. */
export function meetingViewOf(meeting: Pick<Meeting, 'type'>): 'voice' | 'meeting' {
  return isVoiceRoom(meeting) ? 'voice' : 'meeting';
}

/** The people in the meeting now: participants who have not left. */
export function presentParticipants(meeting: Pick<Meeting, 'participants'>) {
  return (meeting.participants ?? []).filter((p) => !p.leftAt);
}

/**
 * True for a guest's id. The server mints "guest." ids; some of its records
 * spell the prefix "guest:", so both count as guests wherever members are
 * counted or shown.
 */
export function isGuestUserId(userId: string | null | undefined): boolean {
  return !!userId && (userId.startsWith('guest.') || userId.startsWith('guest:'));
}

/** The members (not guests) in the meeting now. */
export function presentMembers(meeting: Pick<Meeting, 'participants'>) {
  return presentParticipants(meeting).filter((p) => !isGuestUserId(p.userId));
}

/** Types the meetings page lists: not interviews, and not the calls started from a conversation. */
const LISTED_TYPES_HIDDEN = new Set(['interview', 'call', 'voice_call']);
export function isListedMeeting(meeting: Pick<Meeting, 'type'>): boolean {
  return !LISTED_TYPES_HIDDEN.has(meeting.type ?? '');
}
