/** Web addresses in message text: which ones may become links, and the one a preview card shows. */

/** Only http and https addresses become links; anything else (javascript:, data:, file:) stays text. */
export function isWebUrl(url: string): boolean {
  return url.startsWith('http://') || url.startsWith('https://');
}

const FIRST_URL = /https?:\/\/[^\s<>"')]+/;
const TRAILING_PUNCTUATION = '.,;:!?';

/** The first http(s) address of a text, without the sentence punctuation that follows it. */
export function firstLinkUrl(text: string): string | null {
  const match = FIRST_URL.exec(text);
  if (!match) return null;
  let end = match[0].length;
  while (end > 0 && TRAILING_PUNCTUATION.includes(match[0][end - 1]!)) end--;
  const url = match[0].slice(0, end);
  return /^https?:\/\/./.test(url) ? url : null;
}

/** The fields of a message that decide whether it gets a link preview card. */
export interface LinkCardMessage {
  content: string;
  type?: string | null;
  deletedAt?: string | null;
}

/** The address a message's preview card is for; deleted messages and call messages get none. */
export function linkCardUrl(message: LinkCardMessage): string | null {
  if (message.deletedAt || message.type === 'call') return null;
  return firstLinkUrl(message.content);
}
