import { useAppStore } from '../app/navigation';
import { playSound, SOUND_URLS } from '../app/lib';
import type { AlertMemory } from './lib/alert_memory';
import type { UnreadAlertDeps } from './realtime';

const CONVERSATION_VIEWS = new Set(['channel', 'dm']);

const pageVisible = () => typeof document === 'undefined' || document.visibilityState !== 'hidden';

/** The channel a conversation view shows, or null. */
export function channelOnScreen(): string | null {
  const { activeView, activeChannelId } = useAppStore.getState();
  return CONVERSATION_VIEWS.has(activeView) && activeChannelId ? activeChannelId : null;
}

/**
 * Unread counting over the app's store and sounds: the channel counts as on
 * screen in the channel or direct-message view with the page visible. `memory`
 * is shared with the notification handler so one sound covers both.
 */
export function appUnreadAlerts(memory: AlertMemory, ownUserId: () => string | null): UnreadAlertDeps {
  return {
    memory,
    ownUserId,
    isChannelOnScreen: (channelId) => pageVisible() && channelOnScreen() === channelId,
    incrementChannelUnread: (channelId) => useAppStore.getState().incrementChannelUnread(channelId),
    playNotificationSound: () => void playSound(SOUND_URLS.notification),
  };
}

/** On window focus or the page becoming visible: the conversation on screen has nothing unread. */
export function clearUnreadOfChannelOnScreen(): void {
  const channelId = channelOnScreen();
  if (channelId) useAppStore.getState().clearChannelUnread(channelId);
}
