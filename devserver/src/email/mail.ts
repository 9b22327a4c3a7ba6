/** How stored threads and messages are answered, which folder shows which thread, and mail search. */
import type { App } from '../core/app.ts';
import { badRequest } from '../core/http.ts';
import type { EmailMessageRecord, EmailThreadRecord, Mailbox } from './records.ts';

export const FOLDERS = ['inbox', 'starred', 'snoozed', 'important', 'sent', 'drafts', 'scheduled', 'all', 'spam', 'trash', 'archive'] as const;
export type FolderId = (typeof FOLDERS)[number];
export const isFolder = (value: string): value is FolderId => (FOLDERS as readonly string[]).includes(value);

export function plainOf(html: string): string {
  return html
    .replace(/<(script|style)[^>]*>[\s\S]*?<\/\1>/gi, ' ')
    .replace(/<[^>]*>/g, ' ')
    .replace(/&nbsp;/g, ' ')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&amp;/g, '&')
    .replace(/\s+/g, ' ')
    .trim();
}

export const snippetOf = (m: Pick<EmailMessageRecord, 'bodyText' | 'bodyHtml'>): string =>
  (m.bodyText?.trim() ? m.bodyText.replace(/\s+/g, ' ').trim() : plainOf(m.bodyHtml ?? '')).slice(0, 160);

export function messagesOf(app: App, threadId: string): EmailMessageRecord[] {
  return app.store.emailMessages.list((m) => m.threadId === threadId).sort((a, b) => a.internalDate.localeCompare(b.internalDate) || a.id.localeCompare(b.id));
}

const isSnoozed = (t: EmailThreadRecord, now: string) => Boolean(t.snoozedUntil && t.snoozedUntil > now);

export interface ThreadFacts {
  thread: EmailThreadRecord;
  messages: EmailMessageRecord[];
}

export function inFolder({ thread, messages }: ThreadFacts, folder: FolderId, mailbox: Mailbox, now: string): boolean {
  const binned = thread.folder === 'trash' || thread.folder === 'spam';
  switch (folder) {
    case 'inbox': return thread.folder === 'inbox' && !isSnoozed(thread, now);
    case 'starred': return !binned && (thread.isStarred || messages.some((m) => m.isStarred));
    case 'snoozed': return !binned && isSnoozed(thread, now);
    case 'important': return !binned && (thread.isImportant || messages.some((m) => m.isImportant));
    case 'sent': return !binned && messages.some((m) => m.fromAddress.toLowerCase() === mailbox.emailAddress.toLowerCase());
    case 'all': return !binned;
    case 'spam': case 'trash': case 'archive': return thread.folder === folder;
    case 'drafts': case 'scheduled': return false;
  }
}

export function threadView(app: App, { thread, messages }: ThreadFacts) {
  const last = messages[messages.length - 1];
  const senders: string[] = [];
  for (const m of messages) {
    const text = m.fromName || m.fromAddress;
    if (!senders.includes(text)) senders.push(text);
  }
  return {
    id: thread.id,
    subject: thread.subject,
    snippet: last ? snippetOf(last) : '',
    senders,
    messageCount: messages.length,
    isRead: messages.every((m) => m.isRead),
    isStarred: thread.isStarred || messages.some((m) => m.isStarred),
    isImportant: thread.isImportant || messages.some((m) => m.isImportant),
    hasAttachments: messages.some((m) => m.attachments.some((a) => !a.isInline)),
    lastMessageAt: thread.lastMessageAt,
    snoozedUntil: thread.snoozedUntil,
    folder: thread.folder,
    mailboxId: thread.mailboxId,
  };
}

export function messageView(app: App, m: EmailMessageRecord, labelNames: string[]) {
  return {
    id: m.id,
    threadId: m.threadId,
    fromName: m.fromName,
    fromAddress: m.fromAddress,
    recipients: m.recipients,
    subject: m.subject,
    snippet: snippetOf(m),
    bodyHtml: m.bodyHtml,
    bodyText: m.bodyText,
    internalDate: m.internalDate,
    headers: m.headers,
    attachments: m.attachments.map(({ id, filename, mimeType, size, isInline }) => ({ id, filename, mimeType, size, isInline })),
    labels: labelNames.map((name) => ({ label: { name } })),
    isRead: m.isRead,
    isStarred: m.isStarred,
    isImportant: m.isImportant,
  };
}

export const newestFirst = (a: ThreadFacts, b: ThreadFacts) =>
  b.thread.lastMessageAt.localeCompare(a.thread.lastMessageAt) || a.thread.id.localeCompare(b.thread.id);

export function threadsOfMailbox(app: App, mailboxId: string): ThreadFacts[] {
  const byThread = new Map<string, EmailMessageRecord[]>();
  for (const m of app.store.emailMessages.list((x) => x.mailboxId === mailboxId)) {
    const list = byThread.get(m.threadId) ?? [];
    list.push(m);
    byThread.set(m.threadId, list);
  }
  return app.store.emailThreads
    .list((t) => t.mailboxId === mailboxId)
    .map((thread) => ({ thread, messages: (byThread.get(thread.id) ?? []).sort((a, b) => a.internalDate.localeCompare(b.internalDate) || a.id.localeCompare(b.id)) }));
}

// ---- search ----

export interface SearchQuery {
  words: string[];
  from: string[];
  to: string[];
  subject: string[];
  hasAttachment: boolean;
  is: string[];
  after: string | null;
  before: string | null;
  in: FolderId | null;
  label: string[];
}

const IS_VALUES = ['unread', 'read', 'starred', 'important', 'snoozed'];

function dateOf(value: string, operator: string): string {
  const match = /^(\d{4})[/-](\d{1,2})[/-](\d{1,2})$/.exec(value);
  const date = match ? new Date(Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]))) : null;
  if (!date || date.getUTCMonth() !== Number(match![2]) - 1 || date.getUTCDate() !== Number(match![3])) {
    throw badRequest(`${operator}: needs a date like 2025/01/01`, 'SEARCH_INVALID');
  }
  return date.toISOString();
}

/** Reads the search text: free words and the operators from:, to:, subject:, has:attachment, is:, after:, before:, in:, label:. */
export function parseSearch(text: string): SearchQuery {
  const q: SearchQuery = { words: [], from: [], to: [], subject: [], hasAttachment: false, is: [], after: null, before: null, in: null, label: [] };
  const tokens = text.match(/(?:[^\s"]+:)?"[^"]*"|\S+/g) ?? [];
  for (const token of tokens) {
    const op = /^([a-z]+):(.*)$/i.exec(token);
    const value = (op ? op[2] : token).replace(/^"|"$/g, '').toLowerCase();
    if (!op) {
      if (value) q.words.push(value);
      continue;
    }
    const name = op[1].toLowerCase();
    if (!value) throw badRequest(`${name}: needs a value`, 'SEARCH_INVALID');
    switch (name) {
      case 'from': q.from.push(value); break;
      case 'to': q.to.push(value); break;
      case 'subject': q.subject.push(value); break;
      case 'label': q.label.push(value); break;
      case 'has':
        if (value !== 'attachment') throw badRequest('has: supports only has:attachment', 'SEARCH_INVALID');
        q.hasAttachment = true;
        break;
      case 'is':
        if (!IS_VALUES.includes(value)) throw badRequest(`is: supports ${IS_VALUES.join(', ')}`, 'SEARCH_INVALID');
        q.is.push(value);
        break;
      case 'after': q.after = dateOf(value, 'after'); break;
      case 'before': q.before = dateOf(value, 'before'); break;
      case 'in':
        if (!isFolder(value)) throw badRequest(`in: names a folder (${FOLDERS.join(', ')})`, 'SEARCH_INVALID');
        q.in = value;
        break;
      default:
        // An unknown word with a colon is searched as it is.
        q.words.push(token.toLowerCase());
    }
  }
  return q;
}

export function matchesSearch(facts: ThreadFacts, q: SearchQuery, mailbox: Mailbox, now: string, labelNames: (ids: string[]) => string[]): boolean {
  const { thread, messages } = facts;
  if (q.in ? !inFolder(facts, q.in, mailbox, now) : thread.folder === 'trash' || thread.folder === 'spam') return false;
  const has = (hay: string, needle: string) => hay.toLowerCase().includes(needle);
  const fromText = (m: EmailMessageRecord) => `${m.fromName ?? ''} ${m.fromAddress}`;
  const toText = (m: EmailMessageRecord) => m.recipients.map((r) => `${r.name ?? ''} ${r.address}`).join(' ');
  const bodyText = (m: EmailMessageRecord) => `${m.subject} ${m.bodyText ?? ''} ${plainOf(m.bodyHtml ?? '')} ${fromText(m)} ${m.attachments.map((a) => a.filename).join(' ')}`;
  if (!q.from.every((v) => messages.some((m) => has(fromText(m), v)))) return false;
  if (!q.to.every((v) => messages.some((m) => has(toText(m), v)))) return false;
  if (!q.subject.every((v) => has(thread.subject, v))) return false;
  if (q.hasAttachment && !messages.some((m) => m.attachments.some((a) => !a.isInline))) return false;
  for (const v of q.is) {
    if (v === 'unread' && messages.every((m) => m.isRead)) return false;
    if (v === 'read' && !messages.every((m) => m.isRead)) return false;
    if (v === 'starred' && !(thread.isStarred || messages.some((m) => m.isStarred))) return false;
    if (v === 'important' && !(thread.isImportant || messages.some((m) => m.isImportant))) return false;
    if (v === 'snoozed' && !(thread.snoozedUntil && thread.snoozedUntil > now)) return false;
  }
  if (q.after && !messages.some((m) => m.internalDate >= q.after!)) return false;
  if (q.before && !messages.some((m) => m.internalDate < q.before!)) return false;
  if (q.label.length) {
    const names = labelNames(thread.labelIds).map((n) => n.toLowerCase());
    if (!q.label.every((v) => names.includes(v))) return false;
  }
  return q.words.every((w) => messages.some((m) => has(bodyText(m), w)));
}
