/** What the details panel shows for a view, and the small rules its sections follow. */

export type DetailsKind = 'channel' | 'dm' | 'project' | 'meeting' | 'voice' | 'none';

export function detailsKindOf(view: string): DetailsKind {
  return view === 'channel' || view === 'dm' || view === 'project' || view === 'meeting' || view === 'voice' ? view : 'none';
}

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

export const PINNED_PREVIEW_LENGTH = 80;

/** A pinned message as the About tab lists it: cut to 80 characters with "…", "Attachment" without text. */
export function pinnedPreview(content: string): string {
  const text = content.trim();
  if (!text) return 'Attachment';
  return text.length > PINNED_PREVIEW_LENGTH ? `${text.slice(0, PINNED_PREVIEW_LENGTH)}…` : text;
}

/** "${done}/${all} tasks done", counting tasks with status "done"; "No tasks" without any. */
export function projectProgress(tasks: readonly { status: string }[]): string {
  if (tasks.length === 0) return 'No tasks';
  return `${tasks.filter((t) => t.status === 'done').length}/${tasks.length} tasks done`;
}

/** Which moderation button the channel owner sees beside a member: none beside the own row or another owner. */
export function moderationAction(viewerRole: string | undefined, viewerId: string | undefined, member: { userId: string; role: string }): 'promote' | 'demote' | null {
  if (viewerRole !== 'owner' || member.userId === viewerId || member.role === 'owner') return null;
  return member.role === 'moderator' ? 'demote' : 'promote';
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

/** "Recording" while a recording runs, else "Off". */
export const recordingText = (isRecording: boolean | null | undefined) => (isRecording ? 'Recording' : 'Off');
