export { createMeeting, createVoiceRoom, getMeeting, getMeetings, deleteEndedMeetings, type Meeting, type MeetingParticipant, type CallStart } from './api';
export { meetingKeys } from './keys';
export { useMeeting, useMeetings, useDeleteEndedMeetings } from './queries';
export { isVoiceRoom, meetingViewOf, presentParticipants } from './lib/meeting_rules';
export { callsRealtimeHandlers } from './ringing/ringing';
export { CALL_RING_TIMEOUT_MS, HANGUP_SOUND_MAX_MS } from './ringing/call_ring';
export { callsFeature } from './feature';
