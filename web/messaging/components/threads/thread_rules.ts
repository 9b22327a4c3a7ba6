import type { Message } from '../../types';
import { THREAD_TASK_TEXT } from './thread_text';

/** Pure rules of the threads panel. */

const STORED_MENTION = /<@[^>\s]+>/g;
const CHANNEL_NAME_LIMIT = 40;
const TASK_TITLE_LIMIT = 300;

/** The deep link that reopens the thread beside its channel. */
export const threadLink = (channelId: string, parentId: string) => `zentrova-one://channel/${channelId}/message/${parentId}`;

/** Followers until the list arrives: the parent's own record of them. */
export function initialParticipants(parent: Message): string[] {
  return parent.threadParticipants?.map((p) => p.userId) ?? parent.threadParticipantIds ?? [];
}

/** The list with the ids added, each once, in first-seen order. */
export const withIds = (list: readonly string[], ids: readonly string[]) => [...new Set([...list, ...ids])];

/** Following adds the viewer; unfollowing removes them (the only follower leaves an empty list). */
export function followedList(participants: readonly string[], viewerId: string, follow: boolean): string[] {
  return follow ? withIds(participants, [viewerId]) : participants.filter((id) => id !== viewerId);
}

const firstLine = (text: string) => text.split('\n').find((line) => line.trim() !== '');

/** The first non-blank line without stored mentions, lower-cased, runs of anything but a-z and 0-9 as one "-", trimmed of "-", at most 40 characters. */
export function suggestedChannelName(content: string): string {
  const line = firstLine(content.replace(STORED_MENTION, '')) ?? '';
  return line
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, CHANNEL_NAME_LIMIT);
}

/** The parent's first non-empty line, at most 300 characters, or "Task from thread". */
export function threadTaskTitle(content: string): string {
  const line = firstLine(content)?.trim();
  return line ? line.slice(0, TASK_TITLE_LIMIT) : THREAD_TASK_TEXT.fallbackTitle;
}

/** Whether a click on the parent message lands on something that acts by itself. */
export function clickActsByItself(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest('a, button, input, textarea, select, code, pre, [role="menuitem"]') !== null;
}
