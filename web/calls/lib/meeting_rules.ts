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
