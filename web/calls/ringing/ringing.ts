import type { QueryClient } from '@tanstack/react-query';
import { toast } from '@zentrova-one/ui';
import { api, apiRequest, path } from '../../app/api';
import { getUserDisplayName, playLoopingSound, playSound, SOUND_URLS } from '../../app/lib';
import { useAppStore } from '../../app/navigation';
import { userKeys } from '../../app/query';
import { postCallMessage, type ConnectionPart, type FeatureEventHandler, type RealtimeHandlers, type RealtimeHost } from '../../app/realtime';
import { CallRing, type CallRingEffects } from './call_ring';
import { unavailableText } from './unavailable_text';

/**
 * Calls' part of the realtime connection: one outgoing ring per connection,
 * which `useRealtime` offers as `sendCallRing` / `sendCallCancel` /
 * `outgoingCall`, fed by the answers of the callees and the meeting's own
 * events. Registered once at start-up through the calls feature definition.
 */

const text = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);

async function displayNames(client: QueryClient, ids: string[]): Promise<Array<string | null>> {
  try {
    const users = await client.fetchQuery({ queryKey: userKeys.byIds(ids), queryFn: () => api.getUsers(ids), staleTime: 300_000 });
    return ids.map((id) => {
      const user = users.find((u) => u.id === id);
      return user ? getUserDisplayName(user, '') || null : null;
    });
  } catch {
    return ids.map(() => null);
  }
}

/** The page's effects of a ring: sounds, the meeting calls, the app store and the call record in the conversation. */
export function pageRingEffects(host: RealtimeHost): CallRingEffects {
  const store = () => useAppStore.getState();
  const { client } = host;
  return {
    setTimer: (callback, ms) => host.clock.setTimer(callback, ms),
    clearTimer: (handle) => host.clock.clearTimer(handle),
    emit: host.emit,
    deliverLocal: host.deliverLocal,
    setOutgoingCall: host.setOutgoingCall,
    startRingback: () => playLoopingSound(SOUND_URLS.incomingCall),
    playHangup: (maxMs) => void playSound(SOUND_URLS.hangup, maxMs),
    postCallMessage,
    endMeeting: (id) => apiRequest(path`/meetings/${id}/end`, { method: 'POST' }),
    leaveMeeting: (id) => apiRequest(path`/meetings/${id}/leave`, { method: 'POST' }),
    invalidate: (keys) => keys.forEach((queryKey) => void client.invalidateQueries({ queryKey })),
    activeMeetingId: () => store().activeMeetingId,
    autoJoinMeetingId: () => store().autoJoinMeetingId,
    setAutoJoinMeeting: (id) => store().setAutoJoinMeeting(id),
    clearActiveCall: () => store().clearActiveCall(),
    leaveActiveCall: () => {
      store().clearActiveCall();
      store().setActiveView('home');
    },
    showUnavailable: (_meetingId, ids) => void displayNames(client, ids).then((names) => toast.info(unavailableText(names))),
  };
}

/** The events that move a ring on. */
export function ringEvents(ring: CallRing): Record<string, FeatureEventHandler> {
  const ended: FeatureEventHandler = (p) => {
    const id = text(p.meetingId) ?? text(p.id);
    if (id) ring.onMeetingEnded(id);
  };
  return {
    'call.response': (p) => ring.onResponse(p),
    'call.unavailable': (p) => ring.onUnavailable(p),
    'meeting.participant.joined': (p) => {
      const id = text(p.meetingId);
      if (id) ring.onParticipantJoined(id, text(p.userId) ?? undefined);
    },
    'meeting.ended': ended,
    'call.ended': ended,
  };
}

/** A ring for one connection; `effects` replaces the page's (tests). */
export function ringingFor(host: RealtimeHost, effects: (host: RealtimeHost) => CallRingEffects = pageRingEffects): ConnectionPart {
  const ring = new CallRing(effects(host));
  return {
    events: ringEvents(ring),
    ringing: { sendCallRing: (signal, options) => ring.sendCallRing(signal, options), sendCallCancel: (id) => ring.sendCallCancel(id) },
    close: () => ring.dispose(),
  };
}

