export { createMeeting, createVoiceRoom, type Meeting, type CallStart } from './api';
