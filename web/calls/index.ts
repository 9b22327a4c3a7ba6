export * from './api';
export * from './guest_api';
export { calendarKeys, availabilityKeys } from './keys';
export { meetingKeys } from './keys';
export {
  useMeeting,
  useMeetings,
  useCalendarEvents,
  useMeetingAvailability,
  useCreateMeeting,
  useStartMeeting,
  useEndMeeting,
  useCreateVoiceRoom,
  useDeleteEndedMeetings,
  useSendMeetingGuestInvites,
} from './queries';
export { isVoiceRoom, meetingViewOf, presentParticipants, presentMembers, isGuestUserId, isListedMeeting } from './lib/meeting_rules';
export { MEETING_REMINDER_OPTIONS, buildMeetingCalendarLink, buildGuestCalendarLink, memberIcsText, guestIcsText, icsFileName } from './lib/calendar_export';
export { buildMeetingIcs, saveGuestMeetingIcs, openMeetingCalendarLink, openGuestCalendarLink } from './lib/calendar_files';
export { AddToCalendarDialog } from './components/add_to_calendar_dialog';
export { MeetingRecordingsList } from './components/meeting_recordings_list';
export { callsRealtimeHandlers } from './realtime';
export { CALL_RING_TIMEOUT_MS, HANGUP_SOUND_MAX_MS } from './ringing/call_ring';
export { callsFeature } from './feature';
export { SfuClient, type CallMediaOptions, type SfuState, type RoomEvent } from './sfu/sfu_client';
export type { RoomParticipant, RemoteStreamEntry } from './sfu/participants';
export type { CallQualityStats } from './sfu/quality_stats';
export { useSfuState } from './sfu/use_sfu_state';
export { nativeCamera, nativeMicrophone, useNativeCamera, useNativeMicrophone, stopNativeSourceOf } from './media/native_sources';
export type { MediaDevice } from './media/native_device_list';
export { StreamVideo } from './components/stream_video';
export { useLiveTranscription } from './transcription/use_live_transcription';
export type { TranscriptLineOut } from './transcription/live_transcription';
export { PrejoinScreen, type JoinChoice } from './prejoin/prejoin_screen';
export { useMediaDevices } from './prejoin/use_media_devices';
export { describeMediaError } from './prejoin/describe_media_error';
export { CameraSettingsPanel, MicrophoneSettingsPanel, NoiseSuppressionSetting, LevelMeter } from './prejoin/settings_panels';
export { CallRoom, CallRoomLayout, SoloCallView, MinimizedCallView, type CallRoomProps } from './room/call_room';
export { CallControls } from './room/call_controls';
export { CallSidePanel } from './room/call_side_panel';
export { ParticipantTile, ScreenShareStage, RemoteAudioPlayer } from './room/participant_tile';
export { MeetingRecorder } from './room/meeting_recorder';
export { COMMON_REACTIONS } from './room/room_rules';
export { CallOverlay, HeldCallChip } from './frame/call_overlay';
export { MeetingCallHost } from './frame/meeting_call_host';
