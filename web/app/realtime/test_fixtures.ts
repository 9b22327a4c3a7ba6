import { QueryClient } from '@tanstack/react-query';
import { BoundedIdSet, SoundGate } from '../lib';
import type { EventContext } from './built_in_events';

/** An event context over a fresh cache, with every effect recorded. */
export function eventContext(overrides: Partial<EventContext> = {}) {
  let now = 1_000_000;
  const effects = {
    unread: [] as string[],
    sounds: 0,
    signedOut: 0,
    presence: [] as unknown[],
    notifications: [] as unknown[],
  };
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const ctx: EventContext = {
    client,
    org: 'o1',
    sub: 'me',
    sid: 's-me',
    channelOnScreen: () => false,
    incrementChannelUnread: (id) => effects.unread.push(id),
    countedMessages: new BoundedIdSet(1000),
    sounds: new SoundGate(() => now),
    playNotificationSound: () => effects.sounds++,
    setUserPresence: (...args) => effects.presence.push(args),
    now: () => now,
    signOut: () => effects.signedOut++,
    onNotification: (p) => effects.notifications.push(p),
    ...overrides,
  };
  return { ctx, client, effects, advance: (ms: number) => (now += ms) };
}

export const pages = (...pageItems: Array<Array<Record<string, unknown>>>) => ({
  pages: pageItems.map((items, i) => ({ items, nextCursor: i < pageItems.length - 1 ? `c${i}` : undefined })),
  pageParams: pageItems.map((_, i) => (i === 0 ? undefined : `c${i - 1}`)),
});
