import type { QueryClient } from '@tanstack/react-query';
import { apiRequest } from '../api/api_request';
import { path } from '../api/api_path';
import { API_BASE_URL } from '../api/config';
import { checkedOrigin } from '../api/origin_rule';
import { getMe, getUsers } from '../api/calls/auth_calls';
import { markNotificationRead } from '../api/calls/notification_calls';
import { logout } from '../auth/logout';
import { realtimeAuth, sessionIdentity } from '../auth/realtime_handoff';
import { refreshAccessToken } from '../auth/session';
import { getUserDisplayName } from '../lib/display_names';
import { SOUND_URLS, playLoopingSound, playSound } from '../lib/sounds';
import { useAppStore } from '../navigation/app_store';
import { clock } from '../platform/clock';
import { userKeys } from '../query/query_keys';
import { toast } from '@zentrova-one/ui';
import { NotificationArrivals } from '../notifications/lib/notification_arrivals';
import { notificationArrivalEffects } from '../notifications/arrival_effects';
import type { ConnectionEnvironment } from './connection';
import type { OutgoingCall } from './call_ring';
import { postCallMessage } from './registrations';
import { unavailableText } from './unavailable_text';

/** Where the realtime server lives: the API origin unless the build names another (same origin rule). */
export const REALTIME_URL: string = checkedOrigin(
  'VITE_REALTIME_URL', import.meta.env.VITE_REALTIME_URL as string | undefined, undefined, API_BASE_URL);

export function pageVisible(): boolean {
  return typeof document === 'undefined' || document.visibilityState !== 'hidden';
}

/** True when the conversation is the one on screen in a visible window. */
export function channelOnScreen(channelId: string): boolean {
  const { activeView, activeChannelId } = useAppStore.getState();
  return (activeView === 'channel' || activeView === 'dm') && activeChannelId === channelId && pageVisible();
}

async function displayNames(client: QueryClient, ids: string[]): Promise<Array<string | null>> {
  try {
    const users = await client.fetchQuery({ queryKey: userKeys.byIds(ids), queryFn: () => getUsers(ids), staleTime: 300_000 });
    return ids.map((id) => {
      const user = users.find((u) => u.id === id);
      return user ? getUserDisplayName(user, '') || null : null;
    });
  } catch {
    return ids.map(() => null);
  }
}

/** The real environment of the page's connection: the app store, the session, sounds and REST. */
export function pageEnvironment(
  organisationId: string | null,
  client: QueryClient,
  react: { onConnectedChange(connected: boolean): void; onOutgoingCall(call: OutgoingCall | null): void },
): ConnectionEnvironment {
  const store = () => useAppStore.getState();
  const arrivals = new NotificationArrivals(notificationArrivalEffects(client, organisationId ?? 'none', {
    channelOnScreen,
    markRead: markNotificationRead,
    displayName: async (id) => (await displayNames(client, [id]))[0] ?? null,
  }));
  return {
    organisationId,
    client,
    url: REALTIME_URL,
    auth: realtimeAuth,
    identity: sessionIdentity,
    refreshToken: refreshAccessToken,
    getMe,
    signOut: () => void logout(),
    setConnection: (state) => store().setConnection(state),
    setPendingCount: (count) => store().setPendingCount(count),
    channelOnScreen,
    incrementChannelUnread: (id) => store().incrementChannelUnread(id),
    setUserPresence: (userId, status, org, at) => store().setUserPresence(userId, status, org, at),
    playNotificationSound: () => void playSound(SOUND_URLS.notification),
    isBrowserOnline: () => typeof navigator === 'undefined' || navigator.onLine !== false,
    onNotification: (payload, sounds) => arrivals.handle(payload, sounds),
    onConnectedChange: react.onConnectedChange,
    onOutgoingCall: react.onOutgoingCall,
    clock: clock(),
    callEffects: {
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
      showUnavailable: (_meetingId, ids) =>
        void displayNames(client, ids).then((names) => toast.info(unavailableText(names))),
    },
  };
}
