/**
 * Server texts name a conversation by its id ("New message in channel 3f2a…").
 * Shown to people, that id becomes the conversation's name. Only the channel
 * the notification links to is rewritten: other ids in the text (a task, a
 * file, a quoted UUID) are left as they are.
 */

export interface ChannelLike {
  id: string;
  name?: string | null;
  type?: string | null;
}

const CHANNEL_IN_LINK = /\/channels\/([^/?#]+)/;

/** The channel id in a notification link ("/channels/<id>"), or null. */
export function channelIdOfLink(link: string | null | undefined): string | null {
  const id = link ? CHANNEL_IN_LINK.exec(link)?.[1] : undefined;
  return id && /^[A-Za-z0-9_-]{1,128}$/.test(id) ? id : null;
}

/** "a direct message", "#name", or "a conversation" when the channel is not known. */
export function channelReference(channel: ChannelLike | null | undefined): string {
  if (!channel) return 'a conversation';
  if (channel.type === 'direct') return 'a direct message';
  return channel.name ? `#${channel.name}` : 'a conversation';
}

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/** Replaces the references to `channelId` in `text` (case-insensitive) by `replacement`. */
export function rewriteChannelReferences(text: string, channelId: string | null, replacement: string): string {
  if (!text || !channelId) return text;
  const id = escapeRegExp(channelId);
  const safe = replacement.replace(/\$/g, '$$$$');
  return text
    .replace(new RegExp(`(?:\\bchannel\\s+)+#?${id}(?![A-Za-z0-9-])`, 'gi'), safe)
    .replace(new RegExp(`#?(?<![A-Za-z0-9-])${id}(?![A-Za-z0-9-])`, 'gi'), safe);
}
