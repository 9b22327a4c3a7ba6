import { useCallback } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { useAppStore } from '../../navigation';
import { channelKeys, useActiveOrganisationKey } from '../../query';
import type { ChannelLike } from '../lib/channel_references';
import type { NotificationCard } from '../lib/notification_arrivals';
import { NotificationRouter } from '../notification_router';
import { NotificationToastCard } from './notification_toast_card';
import { NOTIFICATION_TEXT } from './texts';

/** The cards of new notifications at the bottom right, above the pages. */
export function NotificationToastStack() {
  const cards = useAppStore((s) => s.notificationToasts) as unknown as NotificationCard[];
  const remove = useAppStore((s) => s.removeNotificationToast);
  const client = useQueryClient();
  const org = useActiveOrganisationKey();
  const open = useCallback(
    (card: NotificationCard) => {
      remove(card.id);
      const channels = client.getQueryData<ChannelLike[]>(channelKeys.list(org));
      if (!NotificationRouter.open(card.link, card.resourceType, channels)) useAppStore.getState().setActiveView('inbox');
    },
    [client, org, remove],
  );
  return (
    <section aria-label={NOTIFICATION_TEXT.cardsRegion} className="pointer-events-none fixed right-4 bottom-4 z-[900] flex w-80 flex-col gap-2">
      {cards.map((card) => (
        <NotificationToastCard key={card.id} card={card} onOpen={open} onRemove={remove} />
      ))}
    </section>
  );
}
