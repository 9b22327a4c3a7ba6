/**
 * Sending: a draft handed to `send` waits in a delivery until its time (the end of the undo
 * window, or its schedule) by the server's clock, then goes out through the SMTP relay that the
 * setting names. What went out joins the Sent folder and its thread; a refusal is kept on the
 * delivery (attempts, last error), tried again, and after the last try the draft returns to
 * Drafts, so nothing written is lost.
 */
import { randomUUID } from 'node:crypto';
import nodemailer from 'nodemailer';
import MailComposer from 'nodemailer/lib/mail-composer/index.js';
import type { App } from '../core/app.ts';
import { clockNowIso, clockNowMs, onClockChange } from '../core/clock.ts';
import type { DraftAddress, EmailDeliveryRecord, EmailDraftRecord, EmailMessageRecord, StoredAttachment } from './records.ts';

export const MAX_ATTEMPTS = 3;
export const RETRY_MS = 30_000;

export interface Relay {
  host: string;
  port: number;
}

/** "host:port" of the relay setting (ZO_EMAIL_RELAY); absent or malformed: none. */
export function relayOf(setting: string | undefined): Relay | null {
  const match = /^([A-Za-z0-9.-]+):(\d{1,5})$/.exec(setting?.trim() ?? '');
  if (!match) return null;
  const port = Number(match[2]);
  return port > 0 && port < 65536 ? { host: match[1], port } : null;
}

const addressText = (a: DraftAddress) => (a.name ? { name: a.name, address: a.address } : a.address);

function domainOf(address: string): string {
  return address.split('@')[1] ?? 'localhost';
}

/** Builds a message (the mail composer's options) from stored parts. */
export function composeOptions(parts: {
  from: DraftAddress; to: DraftAddress[]; cc: DraftAddress[]; bcc?: DraftAddress[]; subject: string; text: string | null; html: string | null;
  messageId: string; date: string; inReplyTo?: string; references?: string; attachments: StoredAttachment[];
}) {
  return {
    from: addressText(parts.from),
    to: parts.to.map(addressText),
    cc: parts.cc.map(addressText),
    bcc: (parts.bcc ?? []).map(addressText),
    subject: parts.subject,
    text: parts.text ?? undefined,
    html: parts.html ?? undefined,
    messageId: parts.messageId,
    date: new Date(parts.date),
    inReplyTo: parts.inReplyTo,
    references: parts.references,
    attachments: parts.attachments.map((a) => ({
      filename: a.filename, contentType: a.mimeType, content: Buffer.from(a.content, 'base64'), cid: a.isInline ? a.contentId : undefined,
    })),
  };
}

/** The .eml bytes of a stored message. */
export function emlOf(message: EmailMessageRecord): Promise<Buffer> {
  const options = composeOptions({
    from: { name: message.fromName, address: message.fromAddress },
    to: message.recipients.filter((r) => r.type === 'to'),
    cc: message.recipients.filter((r) => r.type === 'cc'),
    subject: message.subject, text: message.bodyText, html: message.bodyHtml,
    messageId: message.headers['message-id'] ?? `<${message.id}@localhost>`, date: message.internalDate,
    inReplyTo: message.headers['in-reply-to'], references: message.headers.references, attachments: message.attachments,
  });
  return new MailComposer(options).compile().build();
}

export class Deliverer {
  relay: Relay | null;
  private readonly running = new Set<string>();
  private timer: NodeJS.Timeout | null = null;
  private stopClock: (() => void) | null = null;

  constructor(private readonly app: App, private readonly setting: string | undefined) {
    this.relay = relayOf(setting);
  }

  start(): void {
    this.timer = setInterval(() => void this.tick(), 200);
    this.timer.unref();
    this.stopClock = onClockChange(() => void this.tick());
  }

  stop(): void {
    if (this.timer) clearInterval(this.timer);
    this.stopClock?.();
    this.timer = null;
  }

  reset(): void {
    this.relay = relayOf(this.setting);
    this.running.clear();
  }

  /** Sends every delivery whose time has come. */
  async tick(): Promise<void> {
    const now = clockNowIso();
    const due = this.app.store.emailDeliveries.list((d) => (d.status === 'queued' || d.status === 'scheduled') && d.scheduledFor <= now && !this.running.has(d.id));
    await Promise.all(due.map((d) => this.attempt(d)));
  }

  private async attempt(delivery: EmailDeliveryRecord): Promise<void> {
    const { store } = this.app;
    this.running.add(delivery.id);
    store.emailDeliveries.update(delivery.id, { status: 'sending' });
    try {
      const draft = store.emailDrafts.get(delivery.draftId);
      const mailbox = draft && store.emailMailboxes.get(draft.mailboxId);
      if (!draft || !mailbox) {
        store.emailDeliveries.update(delivery.id, { status: 'cancelled', lastError: 'The draft or its mailbox no longer exists' });
        return;
      }
      try {
        await this.send(draft);
        store.emailDeliveries.update(delivery.id, { status: 'sent', attempts: delivery.attempts + 1, lastError: null });
      } catch (error) {
        const attempts = delivery.attempts + 1;
        const lastError = error instanceof Error ? error.message : String(error);
        if (attempts >= MAX_ATTEMPTS) {
          store.emailDeliveries.update(delivery.id, { status: 'failed', attempts, lastError });
          // Back to Drafts: the member finds it and can send it again.
          store.emailDrafts.update(draft.id, { status: 'draft', scheduledAt: null, updatedAt: clockNowIso() });
        } else {
          store.emailDeliveries.update(delivery.id, { status: 'queued', attempts, lastError, scheduledFor: new Date(clockNowMs() + RETRY_MS * attempts).toISOString() });
        }
      }
      this.app.hub.sync(draft.organisationId, 'email.deliveries', delivery.id);
    } finally {
      this.running.delete(delivery.id);
    }
  }

  private async send(draft: EmailDraftRecord): Promise<void> {
    const { store } = this.app;
    if (!this.relay) throw new Error('No SMTP relay is configured');
    const mailbox = store.emailMailboxes.get(draft.mailboxId)!;
    const original = draft.inReplyToMessageId ? store.emailMessages.get(draft.inReplyToMessageId) : undefined;
    const originalId = original?.headers['message-id'];
    const references = originalId ? [original?.headers.references, originalId].filter(Boolean).join(' ') : undefined;
    const now = clockNowIso();
    const messageId = `<${randomUUID()}@${domainOf(mailbox.emailAddress)}>`;
    const attachments: StoredAttachment[] = draft.attachments.flatMap((a) => {
      const bytes = store.blobs.get(a.fileId);
      return bytes ? [{ id: randomUUID(), filename: a.filename, mimeType: a.mimeType, size: bytes.length, isInline: false, content: bytes.toString('base64') }] : [];
    });
    const from = { name: mailbox.displayName, address: mailbox.emailAddress };
    const options = composeOptions({
      from, to: draft.to, cc: draft.cc, bcc: draft.bcc, subject: draft.subject, text: draft.bodyText || null, html: draft.bodyHtml || null,
      messageId, date: now, inReplyTo: originalId, references, attachments,
    });
    const transport = nodemailer.createTransport({
      host: this.relay.host, port: this.relay.port, secure: false, ignoreTLS: true, connectionTimeout: 5_000, greetingTimeout: 5_000, socketTimeout: 10_000,
    });
    try {
      await transport.sendMail(options);
    } finally {
      transport.close();
    }

    // Sent: the message joins its thread (or a new one in Sent), the draft is done.
    let thread = draft.threadId ? store.emailThreads.get(draft.threadId) : undefined;
    if (!thread || thread.mailboxId !== mailbox.id) {
      thread = store.emailThreads.insert({
        organisationId: mailbox.organisationId, mailboxId: mailbox.id, subject: draft.subject, folder: 'sent',
        isStarred: false, isImportant: false, snoozedUntil: null, labelIds: [], lastMessageAt: now,
      });
    } else {
      store.emailThreads.update(thread.id, { lastMessageAt: now });
    }
    const headers: Record<string, string> = { 'message-id': messageId };
    if (originalId) headers['in-reply-to'] = originalId;
    if (references) headers.references = references;
    store.emailMessages.insert({
      organisationId: mailbox.organisationId, mailboxId: mailbox.id, threadId: thread.id,
      fromName: mailbox.displayName, fromAddress: mailbox.emailAddress,
      recipients: [...draft.to.map((a) => ({ type: 'to' as const, name: a.name ?? null, address: a.address })), ...draft.cc.map((a) => ({ type: 'cc' as const, name: a.name ?? null, address: a.address }))],
      bcc: draft.bcc.map((a) => ({ name: a.name ?? null, address: a.address })),
      subject: draft.subject, bodyHtml: draft.bodyHtml || null, bodyText: draft.bodyText || null, internalDate: now, headers, attachments,
      isRead: true, isStarred: false, isImportant: false,
    });
    store.emailDrafts.update(draft.id, { status: 'sent', threadId: thread.id, updatedAt: now });
    this.app.hub.sync(mailbox.organisationId, 'email.sent', thread.id);
  }
}
