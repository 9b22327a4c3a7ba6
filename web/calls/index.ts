export { createMeeting, createVoiceRoom, getMeetings, deleteEndedMeetings, type Meeting, type CallStart } from './api';
export { meetingKeys } from './keys';
export { useMeetings, useDeleteEndedMeetings } from './queries';
