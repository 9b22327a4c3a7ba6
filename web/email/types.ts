// The records the e-mail screens read, as the server answers them.

export interface Mailbox {
  id: string;
  emailAddress: string;
  displayName?: string | null;
  provider: string;
  kind: string;
  status: string;
  statusReason?: string | null;
  messageCount: number;
  unread: number;
  access: 'read' | 'send' | 'manage' | null;
  ownerId: string;
}

export interface UnreadMap {
  folders: Record<string, number>;
}

export interface EmailThread {
  id: string;
  subject: string;
  snippet: string;
  senders: string[];
  messageCount: number;
  isRead: boolean;
  isStarred: boolean;
  isImportant: boolean;
  hasAttachments: boolean;
  lastMessageAt: string;
  snoozedUntil?: string | null;
  folder: string;
}

export interface ThreadPage {
  threads: EmailThread[];
  nextCursor?: string;
}

export interface EmailAttachment {
  id: string;
  filename: string;
  mimeType: string;
  size: number;
  isInline: boolean;
}

export interface EmailRecipient {
  type: 'to' | 'cc';
  name?: string | null;
  address: string;
}

export interface EmailMessage {
  id: string;
  threadId: string;
  fromName?: string | null;
  fromAddress: string;
  recipients: EmailRecipient[];
  subject: string;
  snippet: string;
  bodyHtml?: string | null;
  bodyText?: string | null;
  internalDate: string;
  headers: Record<string, string>;
  attachments: EmailAttachment[];
  labels: Array<{ label: { name: string } }>;
  isRead: boolean;
  isStarred: boolean;
  isImportant: boolean;
}

export interface ThreadDetail {
  subject: string;
  messages: EmailMessage[];
}

export interface EmailLabel {
  id: string;
  name: string;
  color?: string | null;
  role?: string | null;
}

export interface Address {
  address: string;
  name?: string | null;
}

export interface DraftAttachment {
  fileId: string;
  filename: string;
  mimeType: string;
  size: number;
}

export interface EmailDraft {
  id: string;
  mailboxId: string;
  threadId?: string | null;
  inReplyToMessageId?: string | null;
  replyKind?: 'reply' | 'replyAll' | 'forward' | null;
  to: Address[];
  cc: Address[];
  bcc: Address[];
  subject: string;
  bodyText: string;
  bodyHtml: string;
  attachments: DraftAttachment[];
  scheduledAt?: string | null;
  updatedAt: string;
}

export interface EmailTemplate {
  id: string;
  name: string;
  subject: string;
  bodyHtml: string;
}

export interface EmailSignature {
  id: string;
  name: string;
  bodyHtml: string;
  isDefault: boolean;
}

export interface EmailRule {
  id: string;
  name: string;
  conditions: { from?: string; subject?: string };
  actions: Record<string, true>;
  enabled: boolean;
}

export interface MailboxGrant {
  userId: string;
  level: 'read' | 'send' | 'manage';
}

export interface EmailContact {
  name?: string | null;
  address: string;
  count: number;
}

export interface MailProvider {
  provider: string;
  label: string;
  oauth: boolean;
  configured: boolean;
  preset?: { imapHost: string; smtpHost: string; passwordHint: string };
}

export interface MailConnection {
  id: string;
  displayName: string;
  emailAddress: string;
  provider: string;
  kind: string;
  status: string;
  statusReason?: string | null;
}

export interface EmailDnsRecord {
  id: string;
  type: string;
  name: string;
  value: string;
  priority?: number;
  status: string;
}

export interface EmailDomain {
  id: string;
  name: string;
  status: string;
  verificationToken: string;
  records: EmailDnsRecord[];
}

export interface EmailDnsDetection {
  mxProvider?: string;
  dnsProvider?: string;
  registrarGuess?: string;
  spfRecords: string[];
  dmarc?: unknown;
  dkimSelectors: Array<{ selector: string }>;
  mtaSts: { txt?: string };
  tlsRpt?: unknown;
  mx: Array<{ host: string; priority: number }>;
}

export interface EmailMigrationMailbox {
  id: string;
  sourceAddress: string;
  targetMailboxId?: string | null;
  messageDone: number;
  messageTotal: number;
  messageFailed: number;
  status: string;
}

export interface EmailMigration {
  id: string;
  provider: string;
  status: 'draft' | 'discovering' | 'mapping' | 'running' | 'paused' | 'reconciling' | 'verifying' | 'completed' | 'cancelled' | 'failed';
  createdAt: string;
  mailboxes: EmailMigrationMailbox[];
  errors: Array<{ id: string; context: string; error: string }>;
}

export interface EmailAdminOverview {
  mailboxes: number;
  connections: number;
  domains: number;
  verifiedDomains: number;
  messages: number;
  queuedDeliveries: number;
  failedDeliveries: number;
  activeMigrations: number;
}

export interface EmailAdminMailbox {
  id: string;
  emailAddress: string;
  provider: string;
  kind: string;
  messageCount: number;
  status: string;
}

export interface EmailDelivery {
  id: string;
  status: string;
  kind: string;
  scheduledFor: string;
  attempts: number;
  lastError?: string | null;
  createdAt: string;
}

export interface EmailAuditEvent {
  id: string;
  action: string;
  resourceType: string;
  resourceId: string;
  createdAt: string;
}

export interface AiAnswer {
  text: string;
}
