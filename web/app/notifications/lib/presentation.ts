import { channelIdOfLink, channelReference, rewriteChannelReferences, type ChannelLike } from './channel_references';
import { NEW_MESSAGE_TITLE } from './notification_arrivals';

/** How a notification's title and body read on a card and in the inbox. */
export function presentNotification(
  n: { title?: string | null; body?: string | null; link?: string | null },
  actorName: string | null,
  channels: readonly ChannelLike[] | undefined,
): { title: string; body: string } {
  const channelId = channelIdOfLink(n.link);
  const reference = channelReference(channels?.find((c) => c.id === channelId));
  const rewrite = (text: string) => rewriteChannelReferences(text, channelId, reference);
  const title = n.title ?? '';
  return {
    title: title === NEW_MESSAGE_TITLE && actorName ? `Message from ${actorName}` : rewrite(title),
    body: rewrite(n.body ?? ''),
  };
}

const MINUTE = 60_000;

/** "now", "${m}m", "${h}h", else the local date. */
export function notificationAge(createdAt: string | undefined, now: number): string {
  const at = createdAt ? Date.parse(createdAt) : NaN;
  if (!Number.isFinite(at)) return '';
  const age = Math.max(0, now - at);
  if (age < MINUTE) return 'now';
  if (age < 60 * MINUTE) return `${Math.floor(age / MINUTE)}m`;
  if (age < 24 * 60 * MINUTE) return `${Math.floor(age / (60 * MINUTE))}h`;
  return new Date(at).toLocaleDateString();
}
