import { useState } from 'react';
import { toastError } from '@zentrova-one/ui';
import { useAppStore } from '../../../app/navigation';
import { createMeeting, createVoiceRoom } from '../../../calls';
import type { CallKind } from '../../types';
import { useOptionalRealtime } from './conversation_realtime';

export interface CallRequest {
  title: string;
  inviteeIds: string[];
  channelId: string;
  callerName: string;
}

/**
 * Starts a call from a conversation: a voice room or a video meeting with the invitees, a ring to
 * them when there are any, then the call view. Each kind is busy while its request is in flight.
 */
export function useStartCall() {
  const realtime = useOptionalRealtime();
  const [busy, setBusy] = useState<Record<CallKind, boolean>>({ audio: false, video: false });
  const start = async (kind: CallKind, request: CallRequest) => {
    setBusy((now) => ({ ...now, [kind]: true }));
    try {
      const input = { title: request.title, inviteeIds: request.inviteeIds, call: true };
      const meeting = kind === 'video' ? await createMeeting(input) : await createVoiceRoom(input);
      if (request.inviteeIds.length > 0) {
        realtime?.sendCallRing({
          meetingId: meeting.id, kind, title: request.title, channelId: request.channelId, callerName: request.callerName,
          userIds: request.inviteeIds,
        });
      }
      const store = useAppStore.getState();
      store.setAutoJoinMeeting(meeting.id);
      store.setActiveView(kind === 'video' ? 'meeting' : 'voice', { meetingId: meeting.id });
    } catch (error) {
      toastError(error);
    } finally {
      setBusy((now) => ({ ...now, [kind]: false }));
    }
  };
  return { start, busy };
}
