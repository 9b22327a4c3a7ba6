import type { QueryClient } from '@tanstack/react-query';
import { API_BASE_URL, RUNTIME_ORIGINS, authCalls, checkedOrigin, logout, notificationCalls } from '../api';
import { realtimeAuth, sessionIdentity, refreshAccessToken } from '../auth';
import { getUserDisplayName, SOUND_URLS, playSound } from '../lib';
import { useAppStore } from '../navigation';
import { clock } from '../platform';
import { userKeys } from '../query';
import type { OutgoingCall } from './call_signals';
import { NotificationArrivals, notificationArrivalEffects } from '../notifications';
import type { ConnectionEnvironment } from './connection';

/**
 * Where the realtime server lives: the one the launch names (development builds), else the API
 * origin unless the build names another (same origin rule). A launch that names only the API
 * origin has the realtime server there too.
 */
export const REALTIME_URL: string = RUNTIME_ORIGINS.api
  ? checkedOrigin('the launch\'s realtime origin', RUNTIME_ORIGINS.realtime, undefined, API_BASE_URL)
  : checkedOrigin('VITE_REALTIME_URL', import.meta.env.VITE_REALTIME_URL as string | undefined, undefined, API_BASE_URL);

export function pageVisible(): boolean {
  return typeof document === 'undefined' || document.visibilityState !== 'hidden';
}

/** True when the conversation is the one on screen in a visible window. */
export function channelOnScreen(channelId: string): boolean {
  const { activeView, activeChannelId } = useAppStore.getState();
  return (activeView === 'channel' || activeView === 'dm') && activeChannelId === channelId && pageVisible();
}

/** Unread counting over the app store: which conversation is on screen, and one more unread message. */
export function unreadEffects(): Pick<ConnectionEnvironment, 'channelOnScreen' | 'incrementChannelUnread'> {
  return { channelOnScreen, incrementChannelUnread: (id) => useAppStore.getState().incrementChannelUnread(id) };
}

async function displayNames(client: QueryClient, ids: string[]): Promise<Array<string | null>> {
  try {
    const users = await client.fetchQuery({ queryKey: userKeys.byIds(ids), queryFn: () => authCalls.getUsers(ids), staleTime: 300_000 });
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
    markRead: notificationCalls.markNotificationRead,
    displayName: async (id) => (await displayNames(client, [id]))[0] ?? null,
  }));
  return {
    organisationId,
    client,
    url: REALTIME_URL,
    auth: realtimeAuth,
    identity: sessionIdentity,
    refreshToken: refreshAccessToken,
    getMe: authCalls.getMe,
    signOut: () => void logout(),
    setConnection: (state) => store().setConnection(state),
    setPendingCount: (count) => store().setPendingCount(count),
    ...unreadEffects(),
    setUserPresence: (userId, status, org, at) => store().setUserPresence(userId, status, org, at),
    playNotificationSound: () => void playSound(SOUND_URLS.notification),
    isBrowserOnline: () => typeof navigator === 'undefined' || navigator.onLine !== false,
    onNotification: (payload, sounds) => arrivals.handle(payload, sounds),
    onConnectedChange: react.onConnectedChange,
    onOutgoingCall: react.onOutgoingCall,
    clock: clock(),
  };
}
