/** Comment threads of a board: mentions, pin positions, times, links and metadata toggles. */
import type { CanvasObject, ObjectMap, Point } from './types';

export interface CanvasComment {
  id: string;
  canvasId: string;
  objectId: string | null;
  x: number | null;
  y: number | null;
  parentId: string | null;
  body: string;
  authorId: string;
  status: 'open' | 'resolved';
  metadata: CommentMetadata;
  createdAt: string;
}

export interface CommentMetadata {
  pinned?: boolean;
  unreadBy?: string[];
  followers?: string[];
  reactions?: Record<string, string[]>;
  color?: string | null;
}

export interface MemberUser { id: string; firstName?: string | null; lastName?: string | null; email?: string | null }

export const PIN_COLORS = ['#64748b', '#22c55e', '#ef4444', '#06b6d4', '#1f2937'] as const;
export const DEFAULT_PIN_COLOR = '#fbbf24';
export const COMMENT_REACTIONS = ['👍', '❤️', '😂', '😮', '🎉', '🙏'] as const;
const MENTION_LIMIT = 6;

export function fullName(u: MemberUser): string {
  return `${u.firstName ?? ''} ${u.lastName ?? ''}`.trim();
}

/** First and last name, else the e-mail, else "…" while the user is unknown. */
export function memberName(u: MemberUser | undefined): string {
  if (!u) return '…';
  return fullName(u) || u.email || '…';
}

/** The ids of the members whose "@" + full name, or "@" + e-mail, occurs in the text, ignoring case; each once. */
export function mentionedUserIds(text: string, members: readonly MemberUser[]): string[] {
  const lower = text.toLowerCase();
  const out: string[] = [];
  for (const m of members) {
    const names = [fullName(m), m.email ?? ''].filter(Boolean).map((n) => `@${n.toLowerCase()}`);
    if (names.some((n) => lower.includes(n)) && !out.includes(m.id)) out.push(m.id);
  }
  return out;
}

/** The typed part after "@" right before the caret, or null when the caret is not in a mention. */
export function mentionQuery(textBeforeCaret: string): string | null {
  const m = /@([\w.@-]*)$/.exec(textBeforeCaret);
  return m ? m[1]! : null;
}

/** Up to six members whose display name contains the typed part, ignoring case. */
export function mentionSuggestions(query: string, members: readonly MemberUser[]): MemberUser[] {
  const q = query.toLowerCase();
  return members.filter((m) => (fullName(m) || m.email || '').toLowerCase().includes(q)).slice(0, MENTION_LIMIT);
}

/** Puts "@" + the member's display name and a blank in place of the typed mention before the caret. */
export function insertMention(text: string, caret: number, member: MemberUser): { text: string; caret: number } {
  const before = text.slice(0, caret);
  const at = before.lastIndexOf('@');
  const inserted = `@${fullName(member) || member.email || ''} `;
  const next = before.slice(0, at) + inserted + text.slice(caret);
  return { text: next, caret: at + inserted.length };
}

/** Where a thread's pin stands on the board: on its visible object, else at its own point; replies and board-level threads have none. */
export function pinPoint(c: CanvasComment, objects: ObjectMap): Point | null {
  if (c.parentId) return null;
  const o: CanvasObject | undefined = c.objectId ? objects.get(c.objectId) : undefined;
  if (o && !o.hidden) return { x: o.x + 0.5 * o.width, y: o.y + 0.45 * o.height };
  if (typeof c.x === 'number' && typeof c.y === 'number') return { x: c.x, y: c.y };
  return null;
}

export function relativeTime(iso: string, now: number): string {
  const minutes = Math.floor((now - Date.parse(iso)) / 60_000);
  if (!(minutes >= 1)) return 'just now';
  if (minutes < 60) return `${minutes}m ago`;
  if (minutes < 60 * 24) return `${Math.floor(minutes / 60)}h ago`;
  return `${Math.floor(minutes / (60 * 24))}d ago`;
}

export function commentLink(canvasId: string, commentId: string, desktop: boolean, origin: string): string {
  return desktop
    ? `zentrova-one://canvas/${encodeURIComponent(canvasId)}/comment/${encodeURIComponent(commentId)}`
    : `${origin}/?view=canvas-board&canvas=${encodeURIComponent(canvasId)}&comment=${encodeURIComponent(commentId)}`;
}

/** The list with the id added (once) or taken out. */
export function toggled(list: readonly string[] | undefined, id: string, on: boolean): string[] {
  const rest = (list ?? []).filter((x) => x !== id);
  return on ? [...rest, id] : rest;
}

/** The reactions with the member's id toggled under the emoji; an emptied list is dropped. */
export function toggleCommentReaction(reactions: Record<string, string[]> | undefined, emoji: string, userId: string): Record<string, string[]> {
  const out = { ...(reactions ?? {}) };
  const list = out[emoji] ?? [];
  const next = list.includes(userId) ? list.filter((u) => u !== userId) : [...list, userId];
  if (next.length) out[emoji] = next;
  else delete out[emoji];
  return out;
}

/** Choosing the colour already set clears it. */
export function nextPinColor(current: string | null | undefined, chosen: string): string | null {
  return current === chosen ? null : chosen;
}

/** The thread a comment belongs to (itself for a first comment). */
export function threadOf(c: CanvasComment, all: readonly CanvasComment[]): CanvasComment | undefined {
  return c.parentId ? all.find((p) => p.id === c.parentId) : c;
}

/** Comments and replies whose status is not "resolved". */
export function openCommentCount(all: readonly CanvasComment[]): number {
  return all.filter((c) => c.status !== 'resolved').length;
}
