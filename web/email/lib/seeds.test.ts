import type { EmailMessage } from '../types';
import { forwardSeed, replyAllSeed, replySeed } from './seeds';

const message: EmailMessage = {
  id: 'm1', threadId: 't1', fromName: 'Nora Client', fromAddress: 'nora@northwind.test',
  recipients: [
    { type: 'to', name: 'Acme Support', address: 'Support@acme.test' },
    { type: 'to', name: 'Ann', address: 'ann@northwind.test' },
    { type: 'cc', name: null, address: 'tom@northwind.test' },
  ],
  subject: 'Order', snippet: 's', bodyHtml: '<p>Hi</p>', bodyText: 'Hi', internalDate: '2026-01-01T00:00:00Z', headers: {},
  attachments: [
    { id: 'a1', filename: 'logo.png', mimeType: 'image/png', size: 10, isInline: true },
    { id: 'a2', filename: 'invoice.pdf', mimeType: 'application/pdf', size: 20, isInline: false },
  ],
  labels: [], isRead: true, isStarred: false, isImportant: false,
};

it('replies to the sender with the subject unchanged and the message quoted', () => {
  expect(replySeed(message, 'mb')).toEqual({
    mailboxId: 'mb', replyKind: 'reply', inReplyToMessageId: 'm1', threadId: 't1', to: [{ address: 'nora@northwind.test', name: 'Nora Client' }], subject: 'Order', quoted: '<p>Hi</p>',
  });
});

it('reply all copies everyone but the mailbox itself', () => {
  const seed = replyAllSeed(message, 'mb', 'support@acme.test');
  expect(seed.replyKind).toBe('replyAll');
  expect(seed.cc).toEqual([{ address: 'ann@northwind.test', name: 'Ann' }, { address: 'tom@northwind.test' }]);
});

it('forwarding copies the files, never the inline images', () => {
  const seed = forwardSeed(message, 'mb');
  expect(seed.subject).toBe('Fwd: Order');
  expect(seed.copyAttachments).toEqual([{ messageId: 'm1', attachmentId: 'a2', filename: 'invoice.pdf', mimeType: 'application/pdf', size: 20 }]);
});
