import type { QueryClient } from '@tanstack/react-query';
import { SOUND_URLS, playSound } from '../lib';
import { useAppStore } from '../navigation';
import { clock } from '../platform';
import { channelKeys, notificationKeys } from '../query';
import type { ChannelLike } from './lib/channel_references';
import { NEW_MESSAGE_TITLE, type ArrivalEffects } from './lib/notification_arrivals';
import { presentNotification } from './lib/presentation';

/** Live notifications in the page: cards in the app store, the shared sound, the cached counts. */
export function notificationArrivalEffects(
  client: QueryClient,
  org: string,
  deps: {
    channelOnScreen(channelId: string): boolean;
    markRead(id: string): Promise<unknown>;
    displayName(userId: string): Promise<string | null>;
  },
): ArrivalEffects {
  return {
    now: () => clock().now(),
    channelOnScreen: deps.channelOnScreen,
    markRead: deps.markRead,
    playSound: () => void playSound(SOUND_URLS.notification),
    present: async (n) => {
      const needsName = n.title === NEW_MESSAGE_TITLE && n.actorId;
      const name = needsName ? ((await deps.displayName(n.actorId!).catch(() => null)) ?? 'Someone') : null;
      return presentNotification(n, name, client.getQueryData<ChannelLike[]>(channelKeys.list(org)));
    },
    showCard: (card) => useAppStore.getState().addNotificationToast({ ...card }),
    invalidateCounts: () => {
      void client.invalidateQueries({ queryKey: notificationKeys.all(org) });
      void client.invalidateQueries({ queryKey: notificationKeys.unreadCount(org) });
      void client.invalidateQueries({ queryKey: notificationKeys.counts(org) });
    },
  };
}
