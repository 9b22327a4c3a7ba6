export { createMeeting, createVoiceRoom, getMeeting, getMeetings, deleteEndedMeetings, type Meeting, type MeetingParticipant, type CallStart } from './api';
export { meetingKeys } from './keys';
export { useMeeting, useMeetings, useDeleteEndedMeetings } from './queries';
export { isVoiceRoom, meetingViewOf, presentParticipants } from './lib/meeting_rules';
export { callsFeature } from './feature';
