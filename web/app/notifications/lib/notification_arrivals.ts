import { BoundedIdSet, type SoundGate } from '../../lib';
import { channelIdOfLink } from './channel_references';

/**
 * What happens when a notification arrives live: each id is handled once; a
 * message notification for the conversation on screen is marked read and
 * shows nothing; otherwise it may sound and shows a card, and more than three
 * within ten seconds fold into one burst card.
 */

export const NOTIFICATION_DEDUPE_LIMIT = 500;
export const BURST_WINDOW_MS = 10_000;
export const BURST_THRESHOLD = 3;
export const BURST_CARD_ID = 'notification-burst';
export const NEW_MESSAGE_TITLE = 'New message';

export const burstTitle = (n: number) => `${n} new notifications`;
export const BURST_BODY = 'Several notifications arrived at once — open the inbox to review them.';

export interface AppNotificationPayload {
  id: string;
  title?: string | null;
  body?: string | null;
  link?: string | null;
  resourceType?: string | null;
  resourceId?: string | null;
  actorId?: string | null;
  read?: boolean;
  createdAt?: string;
}

export interface NotificationCard {
  id: string;
  title: string;
  body: string;
  resourceType: string | null;
  link: string | null;
}

export interface ArrivalEffects {
  now(): number;
  channelOnScreen(channelId: string): boolean;
  markRead(id: string): Promise<unknown>;
  playSound(): void;
  /** The card's title and body as shown (actor's name, channel references rewritten). */
  present(n: AppNotificationPayload): Promise<{ title: string; body: string }>;
  showCard(card: NotificationCard): void;
  invalidateCounts(): void;
}

const MESSAGE_TYPES = new Set(['message', 'direct-message']);

export class NotificationArrivals {
  private readonly handled = new BoundedIdSet(NOTIFICATION_DEDUPE_LIMIT);
  private arrivals: number[] = [];

  constructor(private readonly fx: ArrivalEffects) {}

  handle(raw: Record<string, unknown>, sounds: SoundGate): void {
    const n = raw as unknown as AppNotificationPayload;
    if (typeof n.id === 'string' && n.id !== '' && !this.handled.has(n.id)) {
      this.handled.add(n.id);
      this.show(n, sounds);
    }
    this.fx.invalidateCounts();
  }

  private show(n: AppNotificationPayload, sounds: SoundGate): void {
    const channelId = channelIdOfLink(n.link);
    if (MESSAGE_TYPES.has(n.resourceType ?? '') && channelId && this.fx.channelOnScreen(channelId)) {
      void this.fx.markRead(n.id).catch(() => {});
      return;
    }
    if (sounds.allow(n.resourceId ?? null)) this.fx.playSound();
    const now = this.fx.now();
    this.arrivals = this.arrivals.filter((at) => now - at < BURST_WINDOW_MS);
    this.arrivals.push(now);
    if (this.arrivals.length > BURST_THRESHOLD) {
      this.fx.showCard({ id: BURST_CARD_ID, title: burstTitle(this.arrivals.length), body: BURST_BODY, resourceType: null, link: null });
      return;
    }
    void this.fx.present(n).then(({ title, body }) =>
      this.fx.showCard({ id: n.id, title, body, resourceType: n.resourceType ?? null, link: n.link ?? null }),
    );
  }
}
