// What the reader's reply and forward buttons hand to a composer window.
import type { Address, EmailMessage } from '../types';

export interface CopyAttachment {
  messageId: string;
  attachmentId: string;
  filename: string;
  mimeType: string;
  size: number;
}

export interface ComposeSeed {
  mailboxId: string;
  draftId?: string;
  replyKind?: 'reply' | 'replyAll' | 'forward';
  inReplyToMessageId?: string;
  threadId?: string;
  to?: Address[];
  cc?: Address[];
  bcc?: Address[];
  subject?: string;
  body?: string;
  quoted?: string;
  attachments?: Array<{ fileId: string; filename: string; mimeType: string; size: number }>;
  copyAttachments?: CopyAttachment[];
}

const quotedOf = (m: EmailMessage) => m.bodyHtml || m.bodyText || '';
const sender = (m: EmailMessage): Address => (m.fromName ? { address: m.fromAddress, name: m.fromName } : { address: m.fromAddress });

export function replySeed(m: EmailMessage, mailboxId: string): ComposeSeed {
  return { mailboxId, replyKind: 'reply', inReplyToMessageId: m.id, threadId: m.threadId, to: [sender(m)], subject: m.subject, quoted: quotedOf(m) };
}

/** Reply to the sender, with every other "to" and "cc" recipient but the mailbox itself in Cc. */
export function replyAllSeed(m: EmailMessage, mailboxId: string, ownAddress: string): ComposeSeed {
  const own = ownAddress.toLowerCase();
  const cc = m.recipients
    .filter((r) => r.address.toLowerCase() !== own && r.address.toLowerCase() !== m.fromAddress.toLowerCase())
    .map((r) => (r.name ? { address: r.address, name: r.name } : { address: r.address }));
  return { ...replySeed(m, mailboxId), replyKind: 'replyAll', cc };
}

/** Forward: the files the message carries, never its inline images. */
export function forwardSeed(m: EmailMessage, mailboxId: string): ComposeSeed {
  return {
    mailboxId, replyKind: 'forward', inReplyToMessageId: m.id, threadId: m.threadId, subject: `Fwd: ${m.subject}`, quoted: quotedOf(m),
    copyAttachments: m.attachments.filter((a) => !a.isInline).map((a) => ({ messageId: m.id, attachmentId: a.id, filename: a.filename, mimeType: a.mimeType, size: a.size })),
  };
}
