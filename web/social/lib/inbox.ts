/** The social inbox's rules: filter counts, the shown list, names in a thread and the AI reply. */
import { filterRows, searchRowsOnce, sortRowsOnce, whenChosen } from '@zentrova-one/kit';
import type { SocialConversation } from '../types';

export const CONVERSATION_STATUSES = ['open', 'assigned', 'resolved', 'escalated'] as const;
export type ConversationStatus = (typeof CONVERSATION_STATUSES)[number];
export const statusLabel = (status: string) => status.charAt(0).toUpperCase() + status.slice(1);

/** The assignee filter's value for conversations nobody holds. */
export const UNASSIGNED = 'unassigned';
/** The longest reply the box takes. */
export const REPLY_LIMIT = 2000;

export interface InboxFilters {
  accountId: string | null;
  status: ConversationStatus | null;
  /** A member's user id, `UNASSIGNED`, or null for everyone. */
  assignee: string | null;
  search: string;
}

export const NO_FILTERS: InboxFilters = { accountId: null, status: null, assignee: null, search: '' };

export interface InboxCounts {
  total: number;
  byAccount: Map<string, number>;
  byStatus: Record<ConversationStatus, number>;
  unassigned: number;
  byAssignee: Map<string, number>;
}

/** The side column's counts, over every conversation (the filters do not change them). */
export function inboxCounts(conversations: readonly SocialConversation[]): InboxCounts {
  const counts: InboxCounts = { total: conversations.length, byAccount: new Map(), byStatus: { open: 0, assigned: 0, resolved: 0, escalated: 0 }, unassigned: 0, byAssignee: new Map() };
  for (const c of conversations) {
    counts.byAccount.set(c.accountId, (counts.byAccount.get(c.accountId) ?? 0) + 1);
    if (c.status in counts.byStatus) counts.byStatus[c.status] += 1;
    if (c.assigneeId) counts.byAssignee.set(c.assigneeId, (counts.byAssignee.get(c.assigneeId) ?? 0) + 1);
    else counts.unassigned += 1;
  }
  return counts;
}

/** The list: newest message first (sorted once per answer), then the filters and the search over name, handle and subject. */
export function shownConversations(conversations: readonly SocialConversation[], filters: InboxFilters): SocialConversation[] {
  const sorted = sortRowsOnce(conversations, 'last', (c) => Date.parse(c.lastMessageAt) || null, 'desc');
  const searched = searchRowsOnce(sorted, 'who', filters.search, (c) => [c.participantName, c.participantHandle, c.subject]);
  return filterRows(searched, [
    whenChosen(filters.accountId, (c: SocialConversation, id: string) => c.accountId === id),
    whenChosen(filters.status, (c: SocialConversation, s: string) => c.status === s),
    whenChosen(filters.assignee, (c: SocialConversation, who: string) => (who === UNASSIGNED ? !c.assigneeId : c.assigneeId === who)),
  ]);
}

export const participantOf = (c: Pick<SocialConversation, 'participantName' | 'participantHandle'>) => c.participantName?.trim() || c.participantHandle?.trim() || 'Unknown';
export const rowSubject = (c: Pick<SocialConversation, 'subject' | 'participantHandle'>) => c.subject?.trim() || c.participantHandle?.trim() || '…';

type Message = NonNullable<SocialConversation['messages']>[number];

/** Who a message is shown as: inbound ones by their author else the participant; outbound by their author, the account, else "Team". */
export function messageAuthor(message: Message, c: SocialConversation): string {
  if (message.direction === 'inbound') return message.authorName?.trim() || participantOf(c);
  return message.authorName?.trim() || c.account?.displayName?.trim() || 'Team';
}

/** What the AI reply is asked about: the newest message, else the subject, else a friendly reply. */
export function aiReplyPrompt(c: SocialConversation): string {
  const newest = [...(c.messages ?? [])].sort((a, b) => Date.parse(b.sentAt) - Date.parse(a.sentAt))[0];
  return newest?.body.trim() || c.subject?.trim() || 'Write a friendly reply';
}

/** The reply box's text from an AI answer, or null when the assistant gave none. */
export function aiReplyText(answer: { status?: string; text?: string | null } | null | undefined): string | null {
  if (answer?.status !== 'ok' || !answer.text?.trim()) return null;
  return answer.text.trim();
}
