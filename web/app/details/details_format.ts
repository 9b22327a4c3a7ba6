/** What the details panel's sections have in common: links in messages and how dates read. */

/** Links in message text: runs from "http://" or "https://" up to white space, "<", ">", or a quote. */
const LINK = /https?:\/\/[^\s<>"']+/g;

export interface FoundLink {
  url: string;
  at: string;
  senderId: string;
  messageId: string;
}

/** Every link of the messages that are not deleted, in message order. */
export function linksIn(messages: readonly { id: string; content: string; createdAt: string; senderId: string; deletedAt?: string | null }[]): FoundLink[] {
  const links: FoundLink[] = [];
  for (const m of messages) {
    if (m.deletedAt) continue;
    for (const match of m.content.matchAll(LINK)) links.push({ url: match[0], at: m.createdAt, senderId: m.senderId, messageId: m.id });
  }
  return links;
}

/** Day, short month and year. */
export function detailsDate(iso: string | null | undefined): string {
  if (!iso) return '—';
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? '—' : date.toLocaleDateString(undefined, { day: 'numeric', month: 'short', year: 'numeric' });
}

/** Local date and time: day, short month, year, hour and minute. */
export function detailsDateTime(iso: string | null | undefined): string {
  if (!iso) return '—';
  const date = new Date(iso);
  return Number.isNaN(date.getTime())
    ? '—'
    : date.toLocaleString(undefined, { day: 'numeric', month: 'short', year: 'numeric', hour: '2-digit', minute: '2-digit' });
}
