// Every call of the e-mail client, through the shared REST client (bearer token and organisation header).
import { apiGetBlob, apiRequest, path } from '../app/api';
import { queryString } from './lib/query_string';
import type * as T from './types';

const get = <R>(url: string) => apiRequest<R>(url);
const post = <R>(url: string, body: unknown = {}) => apiRequest<R>(url, { method: 'POST', body });
const patch = <R>(url: string, body: unknown) => apiRequest<R>(url, { method: 'PATCH', body });
const del = <R = void>(url: string) => apiRequest<R>(url, { method: 'DELETE' });
const mailboxQuery = (mailboxId: string | undefined) => queryString([['mailboxId', mailboxId]]);

export interface BulkBody {
  action: string;
  threadIds?: string[];
  messageIds?: string[];
}

export const emailApi = {
  mailboxes: () => get<T.Mailbox[]>('/email/mailboxes'),
  unread: () => get<T.UnreadMap>('/email/mailboxes/unread'),
  createMailbox: (body: object) => post<T.Mailbox>('/email/mailboxes', body),
  deleteMailbox: (mailboxId: string) => del(path`/email/mailboxes/${mailboxId}`),
  listAccess: (mailboxId: string) => get<T.MailboxGrant[]>(path`/email/mailboxes/${mailboxId}/permissions`),
  grantAccess: (mailboxId: string, userId: string, level: T.MailboxGrant['level']) => post<T.MailboxGrant[]>(path`/email/mailboxes/${mailboxId}/permissions`, { userId, level }),
  revokeAccess: (mailboxId: string, userId: string) => del(path`/email/mailboxes/${mailboxId}/permissions/${userId}`),
  syncNow: (mailboxId: string) => post<unknown>(path`/email/mailboxes/${mailboxId}/sync`),

  threads: (q: { mailboxId?: string; folder?: string; labelId?: string | null; take?: number; cursor?: string }) =>
    get<T.ThreadPage>(`/email/threads${queryString([['mailboxId', q.mailboxId], ['folder', q.folder], ['labelId', q.labelId], ['take', q.take], ['cursor', q.cursor]])}`),
  thread: (threadId: string) => get<T.ThreadDetail>(path`/email/threads/${threadId}`),
  threadAction: (threadId: string, action: string) => post<unknown>(path`/email/threads/${threadId}/actions`, { action }),
  snoozeThread: (threadId: string, until: string) => post<unknown>(path`/email/threads/${threadId}/snooze`, { until }),
  bulk: (body: BulkBody) => post<unknown>('/email/threads/bulk', body),
  messageAction: (messageId: string, action: string) => post<unknown>(path`/email/messages/${messageId}/actions`, { action }),
  applyLabels: (threadIds: string[], labelIds: string[], remove = false) => post<unknown>('/email/threads/labels', { threadIds, labelIds, remove }),
  labels: (mailboxId?: string) => get<T.EmailLabel[]>(`/email/labels${mailboxQuery(mailboxId)}`),
  createLabel: (mailboxId: string, name: string, color?: string) => post<T.EmailLabel>(`/email/labels${mailboxQuery(mailboxId)}`, { name, color }),
  deleteLabel: (labelId: string) => del(path`/email/labels/${labelId}`),

  drafts: (mailboxId?: string) => get<T.EmailDraft[]>(`/email/drafts${mailboxQuery(mailboxId)}`),
  scheduledDrafts: (mailboxId?: string) => get<T.EmailDraft[]>(`/email/drafts/scheduled${mailboxQuery(mailboxId)}`),
  saveDraft: (body: object) => post<T.EmailDraft>('/email/drafts', body),
  updateDraft: (draftId: string, body: object) => patch<T.EmailDraft>(path`/email/drafts/${draftId}`, body),
  discardDraft: (draftId: string) => del(path`/email/drafts/${draftId}`),
  sendDraft: (draftId: string, options: { scheduledAt?: string; undoWindowSeconds?: number } = {}) =>
    post<unknown>(path`/email/drafts/${draftId}/send`, {
      ...(options.scheduledAt !== undefined ? { scheduledAt: options.scheduledAt } : {}),
      ...(options.undoWindowSeconds !== undefined ? { undoWindowSeconds: options.undoWindowSeconds } : {}),
    }),
  undoSend: (draftId: string) => post<unknown>(path`/email/drafts/${draftId}/undo-send`),

  search: (q: string, mailboxId?: string) => get<T.ThreadPage>(`/email/search${queryString([['q', q], ['mailboxId', mailboxId]])}`),
  contacts: (q: string) => get<T.EmailContact[]>(`/email/contacts${queryString([['q', q]])}`),
  frequentContacts: () => get<T.EmailContact[]>('/email/contacts/frequent'),
  templates: (mailboxId?: string) => get<T.EmailTemplate[]>(`/email/templates${mailboxQuery(mailboxId)}`),
  saveTemplate: (mailboxId: string, body: object) => post<T.EmailTemplate>(`/email/templates${mailboxQuery(mailboxId)}`, body),
  deleteTemplate: (templateId: string, mailboxId: string) => del(`${path`/email/templates/${templateId}`}${mailboxQuery(mailboxId)}`),
  importEml: (mailboxId: string, fileId: string) => post<unknown>('/email/import', { mailboxId, fileId }),
  aiAssist: (body: { kind: string; threadId?: string; text?: string }) => post<T.AiAnswer>('/email/ai/assist', body),

  signatures: (mailboxId?: string) => get<T.EmailSignature[]>(`/email/signatures${mailboxQuery(mailboxId)}`),
  createSignature: (mailboxId: string, body: object) => post<T.EmailSignature>(`/email/signatures${mailboxQuery(mailboxId)}`, body),
  updateSignature: (signatureId: string, body: object) => patch<T.EmailSignature>(path`/email/signatures/${signatureId}`, body),
  deleteSignature: (signatureId: string) => del(path`/email/signatures/${signatureId}`),
  rules: (mailboxId?: string) => get<T.EmailRule[]>(`/email/rules${mailboxQuery(mailboxId)}`),
  createRule: (mailboxId: string, body: object) => post<T.EmailRule>(`/email/rules${mailboxQuery(mailboxId)}`, body),
  updateRule: (ruleId: string, body: object) => patch<T.EmailRule>(path`/email/rules/${ruleId}`, body),
  deleteRule: (ruleId: string) => del(path`/email/rules/${ruleId}`),

  providers: () => get<{ providers: T.MailProvider[] }>('/email/providers'),
  connectOAuth: (provider: string, client?: string) => post<unknown>(path`/email/providers/${provider}/connect`, client ? { client } : {}),
  connectImap: (body: object) => post<unknown>('/email/providers/imap/connect', body),
  pendingConnect: (token: string) => get<unknown>(path`/email/providers/connect/${token}`),
  confirmConnect: (token: string, displayName?: string) => post<unknown>(path`/email/providers/connect/${token}/confirm`, displayName !== undefined ? { displayName } : {}),
  cancelConnect: (token: string) => del(path`/email/providers/connect/${token}`),
  connections: () => get<T.MailConnection[]>('/email/connections'),
  disconnect: (connectionId: string) => del(path`/email/connections/${connectionId}`),
  testConnection: (connectionId: string) => post<unknown>(path`/email/connections/${connectionId}/test`),

  domains: () => get<T.EmailDomain[]>('/email/domains'),
  domain: (domainId: string) => get<T.EmailDomain>(path`/email/domains/${domainId}`),
  createDomain: (name: string) => post<T.EmailDomain>('/email/domains', { name }),
  deleteDomain: (domainId: string) => del(path`/email/domains/${domainId}`),
  verifyDomain: (domainId: string) => post<T.EmailDomain>(path`/email/domains/${domainId}/verify`),
  detectDns: (domainId: string) => post<T.EmailDnsDetection>(path`/email/domains/${domainId}/detect`),
  proposeRecords: (domainId: string) => post<T.EmailDomain>(path`/email/domains/${domainId}/propose`),
  applyRecords: (domainId: string, recordIds: string[]) => post<unknown>(path`/email/domains/${domainId}/apply`, { recordIds, confirmed: true }),
  reconcileDomain: (domainId: string) => post<unknown>(path`/email/domains/${domainId}/reconcile`),

  migrations: () => get<T.EmailMigration[]>('/email/migrations'),
  migration: (migrationId: string) => get<T.EmailMigration>(path`/email/migrations/${migrationId}`),
  createMigration: (body: object) => post<T.EmailMigration>('/email/migrations', body),
  discoverMigration: (migrationId: string) => post<unknown>(path`/email/migrations/${migrationId}/discover`),
  addMigrationMailboxes: (migrationId: string, mailboxes: unknown[]) => post<unknown>(path`/email/migrations/${migrationId}/mailboxes`, { mailboxes }),
  mapMigration: (migrationId: string, migrationMailboxIds: string[], targetMailboxId: string) =>
    post<unknown>(path`/email/migrations/${migrationId}/mapping`, { migrationMailboxIds, targetMailboxId }),
  migrationAction: (migrationId: string, action: string) => post<unknown>(path`/email/migrations/${migrationId}/${action}`),
  migrationReport: (migrationId: string) => get<unknown>(path`/email/migrations/${migrationId}/report`),

  adminOverview: () => get<T.EmailAdminOverview>('/email/admin/overview'),
  adminMailboxes: () => get<T.EmailAdminMailbox[]>('/email/admin/mailboxes'),
  adminStorage: () => get<{ messageBytes: number; attachmentBytes: number }>('/email/admin/storage'),
  adminDeliveries: (status?: string) => get<T.EmailDelivery[]>(`/email/admin/deliveries${queryString([['status', status]])}`),
  adminAudit: () => get<T.EmailAuditEvent[]>('/email/admin/audit'),

  /** The bytes of an attachment, fetched with the member's session (never opened as a page of the app). */
  attachmentBytes: (messageId: string, attachmentId: string) => apiGetBlob(path`/email/messages/${messageId}/attachments/${attachmentId}`, 'Attachment download'),
  /** The .eml file of a message. */
  exportBytes: (messageId: string) => apiGetBlob(path`/email/messages/${messageId}/export`, 'Message download'),
};
