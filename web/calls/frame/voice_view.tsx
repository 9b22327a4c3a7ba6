// The page of view `voice`: the call itself runs in the call frame, so with a call on this page shows the meetings.
import { useAppStore } from '../../app/navigation';
import { MeetingsPage } from '../components/meetings_page';
import { MeetingCallHost, VOICE_HOST } from './meeting_call_host';

/**
 * With a call active or held, the call frame above every page runs it and this
 * page shows the meetings page beneath; without one, the voice host's own
 * hint to pick a voice room.
 */
export function VoiceView() {
  const hasCall = useAppStore((s) => !!s.activeMeetingId || s.heldCalls.length > 0);
  if (hasCall) return <MeetingsPage />;
  return <MeetingCallHost meetingId={null} variant={VOICE_HOST} />;
}
