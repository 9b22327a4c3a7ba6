/** Records of the e-mail area: mailboxes and who may use them, threads, messages, drafts and deliveries. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';
import type { DnsEntry, EmailDomainRecord } from './dns.ts';

/** What a member may do in a mailbox; each level includes the ones before it. */
export const LEVELS = ['read', 'send', 'manage'] as const;
export type Level = (typeof LEVELS)[number];
export const isLevel = (value: unknown): value is Level => typeof value === 'string' && (LEVELS as readonly string[]).includes(value);
export const levelAtLeast = (held: Level | null, wanted: Level): boolean => held !== null && LEVELS.indexOf(held) >= LEVELS.indexOf(wanted);

export interface MailboxGrant {
  userId: string;
  level: Level;
}

export interface Mailbox {
  id: string;
  organisationId: string;
  emailAddress: string;
  displayName: string | null;
  provider: string;
  kind: string;
  status: string;
  statusReason: string | null;
  ownerId: string;
  grants: MailboxGrant[];
  createdAt: string;
}

export interface StoredAttachment {
  id: string;
  filename: string;
  mimeType: string;
  size: number;
  isInline: boolean;
  contentId?: string;
  /** The bytes, base64. */
  content: string;
}

export interface Recipient {
  type: 'to' | 'cc';
  name: string | null;
  address: string;
}

/** Where a thread lives; "delete" is never stored (deleting removes the thread). */
export type ThreadFolder = 'inbox' | 'archive' | 'sent' | 'spam' | 'trash';

export interface EmailThreadRecord {
  id: string;
  organisationId: string;
  mailboxId: string;
  subject: string;
  folder: ThreadFolder;
  isStarred: boolean;
  isImportant: boolean;
  snoozedUntil: string | null;
  labelIds: string[];
  lastMessageAt: string;
}

export interface EmailMessageRecord {
  id: string;
  organisationId: string;
  mailboxId: string;
  threadId: string;
  fromName: string | null;
  fromAddress: string;
  recipients: Recipient[];
  bcc?: Array<{ name: string | null; address: string }>;
  subject: string;
  bodyHtml: string | null;
  bodyText: string | null;
  internalDate: string;
  headers: Record<string, string>;
  attachments: StoredAttachment[];
  isRead: boolean;
  isStarred: boolean;
  isImportant: boolean;
}

export interface EmailLabelRecord {
  id: string;
  organisationId: string;
  mailboxId: string;
  name: string;
  color: string | null;
  role: string | null;
}

export interface DraftAddress {
  address: string;
  name?: string | null;
}

export interface DraftAttachment {
  fileId: string;
  filename: string;
  mimeType: string;
  size: number;
}

/** A draft; `queued` while its undo window runs, `scheduled` until its time, `sent` once delivered. */
export interface EmailDraftRecord {
  id: string;
  organisationId: string;
  mailboxId: string;
  authorId: string;
  threadId: string | null;
  inReplyToMessageId: string | null;
  replyKind: 'reply' | 'replyAll' | 'forward' | null;
  to: DraftAddress[];
  cc: DraftAddress[];
  bcc: DraftAddress[];
  subject: string;
  bodyText: string;
  bodyHtml: string;
  attachments: DraftAttachment[];
  scheduledAt: string | null;
  status: 'draft' | 'queued' | 'scheduled' | 'sent';
  updatedAt: string;
}

export interface EmailDeliveryRecord {
  id: string;
  organisationId: string;
  mailboxId: string;
  draftId: string;
  status: 'queued' | 'scheduled' | 'sending' | 'sent' | 'failed' | 'cancelled';
  kind: 'immediate' | 'scheduled';
  scheduledFor: string;
  attempts: number;
  lastError: string | null;
  createdAt: string;
}

export interface EmailTemplateRecord {
  id: string;
  organisationId: string;
  mailboxId: string;
  name: string;
  subject: string;
  bodyHtml: string;
}

export interface EmailAuditRecord {
  id: string;
  organisationId: string;
  actorId: string;
  action: string;
  resourceType: string;
  resourceId: string;
  createdAt: string;
}

declare module '../core/store.ts' {
  interface Collections {
    emailMailboxes: Collection<Mailbox>;
    emailThreads: Collection<EmailThreadRecord>;
    emailMessages: Collection<EmailMessageRecord>;
    emailLabels: Collection<EmailLabelRecord>;
    emailDrafts: Collection<EmailDraftRecord>;
    emailDeliveries: Collection<EmailDeliveryRecord>;
    emailTemplates: Collection<EmailTemplateRecord>;
    emailAudit: Collection<EmailAuditRecord>;
    emailDomains: Collection<EmailDomainRecord>;
    /** The DNS the development server answers from (it resolves no real names). */
    emailDnsEntries: Collection<DnsEntry>;
  }
}

export function registerCollections(store: Store): void {
  store.add('emailMailboxes', new Collection<Mailbox>());
  store.add('emailThreads', new Collection<EmailThreadRecord>());
  store.add('emailMessages', new Collection<EmailMessageRecord>());
  store.add('emailLabels', new Collection<EmailLabelRecord>());
  store.add('emailDrafts', new Collection<EmailDraftRecord>());
  store.add('emailDeliveries', new Collection<EmailDeliveryRecord>());
  store.add('emailTemplates', new Collection<EmailTemplateRecord>());
  store.add('emailAudit', new Collection<EmailAuditRecord>());
  store.add('emailDomains', new Collection<EmailDomainRecord>());
  store.add('emailDnsEntries', new Collection<DnsEntry>());
}
