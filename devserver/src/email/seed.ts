/** The seeded mailboxes of the e-mail area and a little mail in them. */
import type { Store } from '../core/store.ts';
import type { SeedContext } from '../core/seed.ts';
import type { DnsEntry, EmailDnsRecordRow } from './dns.ts';
import type { EmailMessageRecord, StoredAttachment, ThreadFolder } from './records.ts';

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
const BOREALIS = '0b0e0000-0000-4000-8000-0000b03ea115';

export const SEEDED_MAILBOXES = {
  support: 'e1a10000-0000-4000-8000-000000000001',
  mike: 'e1a10000-0000-4000-8000-000000000002',
  borealis: 'e1a10000-0000-4000-8000-000000000003',
};

export const SEEDED_THREADS = {
  order: 'e1a20000-0000-4000-8000-000000000001',
  newsletter: 'e1a20000-0000-4000-8000-000000000002',
  invoice: 'e1a20000-0000-4000-8000-000000000003',
  welcome: 'e1a20000-0000-4000-8000-000000000004',
  shipping: 'e1a20000-0000-4000-8000-000000000005',
  spam: 'e1a20000-0000-4000-8000-000000000006',
  mikeLunch: 'e1a20000-0000-4000-8000-000000000007',
  borealis: 'e1a20000-0000-4000-8000-000000000008',
};

export const SEEDED_DOMAINS = {
  /** Verified, publishing Google mail and a DMARC record we proposed and the member has not applied yet. */
  acme: 'e1a60000-0000-4000-8000-000000000001',
  /** Added, its token not published yet. */
  acmeShop: 'e1a60000-0000-4000-8000-000000000002',
  borealis: 'e1a60000-0000-4000-8000-000000000003',
};
export const SEEDED_DMARC_RECORD = 'e1a70000-0000-4000-8000-000000000001';

export const SEEDED_LABELS = { clients: 'e1a30000-0000-4000-8000-000000000001', inboxRole: 'e1a30000-0000-4000-8000-000000000002' };

// A one-pixel PNG and a one-page PDF, so attachments have real bytes.
const PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
const PDF = Buffer.from('%PDF-1.1\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 100]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n').toString('base64');

const attachment = (id: string, filename: string, mimeType: string, content: string, isInline = false, contentId?: string): StoredAttachment =>
  ({ id, filename, mimeType, size: Buffer.from(content, 'base64').length, isInline, contentId, content });

interface SeedMessage {
  from: [string | null, string];
  to: Array<[string | null, string]>;
  cc?: Array<[string | null, string]>;
  hoursAgo: number;
  text?: string;
  html?: string;
  read?: boolean;
  attachments?: StoredAttachment[];
}

export function seedEmail(store: Store, { userId, now }: SeedContext): void {
  const at = (hoursAgo: number) => new Date(Date.parse(now) - hoursAgo * 3_600_000).toISOString();
  const mailbox = (id: string, organisationId: string, emailAddress: string, displayName: string, owner: string, grants: Array<[string, 'read' | 'send' | 'manage']>) =>
    store.emailMailboxes.insert({
      id, organisationId, emailAddress, displayName, provider: 'imap', kind: grants.length ? 'shared' : 'personal', status: 'active', statusReason: null,
      ownerId: userId(owner), grants: grants.map(([email, level]) => ({ userId: userId(email), level })), createdAt: at(24 * 30),
    });
  const support = mailbox(SEEDED_MAILBOXES.support, ACME, 'support@acme.test', 'Acme Support', 'adam.admin@acme.test', [
    ['mike.member@acme.test', 'send'], ['mona.manager@acme.test', 'read'],
  ]);
  const mike = mailbox(SEEDED_MAILBOXES.mike, ACME, 'mike.member@acme.test', 'Mike Member', 'mike.member@acme.test', []);
  const borealis = mailbox(SEEDED_MAILBOXES.borealis, BOREALIS, 'lab@borealis.test', 'Borealis Lab', 'bianca.borealis@borealis.test', []);

  store.emailLabels.insert({ id: SEEDED_LABELS.clients, organisationId: ACME, mailboxId: support.id, name: 'Clients', color: null, role: null });
  store.emailLabels.insert({ id: SEEDED_LABELS.inboxRole, organisationId: ACME, mailboxId: support.id, name: 'INBOX', color: null, role: 'inbox' });

  const thread = (id: string, box: typeof support, subject: string, folder: ThreadFolder, messages: SeedMessage[], extra: { starred?: boolean; important?: boolean; labels?: string[] } = {}) => {
    const last = Math.min(...messages.map((m) => m.hoursAgo));
    store.emailThreads.insert({
      id, organisationId: box.organisationId, mailboxId: box.id, subject, folder, isStarred: Boolean(extra.starred), isImportant: Boolean(extra.important),
      snoozedUntil: null, labelIds: extra.labels ?? [], lastMessageAt: at(last),
    });
    let previous: string | undefined;
    messages.forEach((m, i) => {
      const messageId = `<${id.slice(-6)}.${i}@${m.from[1].split('@')[1]}>`;
      const headers: Record<string, string> = { 'message-id': messageId, 'authentication-results': `mx.acme.test; spf=pass smtp.mailfrom=${m.from[1]}; dkim=pass` };
      if (previous) headers['in-reply-to'] = previous;
      previous = messageId;
      const record: Omit<EmailMessageRecord, 'id'> = {
        organisationId: box.organisationId, mailboxId: box.id, threadId: id, fromName: m.from[0], fromAddress: m.from[1],
        recipients: [...m.to.map(([name, address]) => ({ type: 'to' as const, name, address })), ...(m.cc ?? []).map(([name, address]) => ({ type: 'cc' as const, name, address }))],
        subject: i === 0 ? subject : `Re: ${subject}`, bodyHtml: m.html ?? null, bodyText: m.text ?? null, internalDate: at(m.hoursAgo), headers,
        attachments: m.attachments ?? [], isRead: m.read ?? true, isStarred: false, isImportant: false,
      };
      store.emailMessages.insert({ ...record, id: `${id.replace(/^e1a2/, 'e1a4').slice(0, -4)}${String(i).padStart(2, '0')}${id.slice(-2)}` });
    });
  };
  const supportAddress: [string, string] = ['Acme Support', 'support@acme.test'];
  const nora: [string, string] = ['Nora Client', 'nora@northwind.test'];

  thread(SEEDED_THREADS.order, support, 'Order #1042 has not arrived', 'inbox', [
    { from: nora, to: [supportAddress], cc: [['Tom Buyer', 'tom@northwind.test']], hoursAgo: 5, text: 'Hello,\n\nour order #1042 was due on Monday and has not arrived.\nCould you check where it is?\n\nNora', read: false },
    { from: nora, to: [supportAddress], cc: [['Tom Buyer', 'tom@northwind.test']], hoursAgo: 2, html: '<p>Any news on this? We need the parts <b>this week</b>.</p><p>Nora</p>', read: false },
  ], { important: true });
  thread(SEEDED_THREADS.newsletter, support, 'Contoso quarterly newsletter', 'inbox', [
    { from: ['Contoso News', 'news@contoso.test'], to: [supportAddress], hoursAgo: 26,
      html: '<h2>What is new this quarter</h2><p>Read <a href="https://contoso.test/news" target="_blank">the full story</a>.</p><img src="https://tracker.contoso.test/pixel.png" alt="tracker"><script>alert(1)</script><form action="https://contoso.test/f"><input name="q"></form>' },
  ]);
  thread(SEEDED_THREADS.invoice, support, 'Invoice for March', 'inbox', [
    { from: ['Fabrikam Billing', 'billing@fabrikam.test'], to: [supportAddress], hoursAgo: 30, read: false,
      html: '<p><img src="cid:logo@fabrikam" alt="Fabrikam"></p><p>Please find the March invoice attached.</p>',
      attachments: [attachment('e1a50000-0000-4000-8000-000000000001', 'logo.png', 'image/png', PNG, true, 'logo@fabrikam'), attachment('e1a50000-0000-4000-8000-000000000002', 'invoice-march.pdf', 'application/pdf', PDF)] },
  ], { labels: [SEEDED_LABELS.clients] });
  thread(SEEDED_THREADS.welcome, support, 'Welcome to the support desk', 'inbox', [
    { from: ['Adam Admin', 'adam.admin@acme.test'], to: [supportAddress], hoursAgo: 24 * 40, text: 'This mailbox is shared by the support team. Reply from it so customers see one address.' },
  ], { starred: true });
  thread(SEEDED_THREADS.shipping, support, 'Shipping times', 'sent', [
    { from: supportAddress, to: [nora], hoursAgo: 24 * 3, text: 'Dear Nora,\n\nstandard shipping takes three to five working days.\n\nAcme Support' },
  ]);
  thread(SEEDED_THREADS.spam, support, 'You have won a prize', 'spam', [
    { from: ['Prize Desk', 'win@prizes.test'], to: [supportAddress], hoursAgo: 8, text: 'Click to claim.', read: false },
  ]);
  thread(SEEDED_THREADS.mikeLunch, mike, 'Lunch on Friday?', 'inbox', [
    { from: ['Mona Manager', 'mona.manager@acme.test'], to: [['Mike Member', 'mike.member@acme.test']], hoursAgo: 3, text: 'Shall we try the new place on Friday?', read: false },
  ]);
  thread(SEEDED_THREADS.borealis, borealis, 'Lab results', 'inbox', [
    { from: ['Lab Robot', 'robot@borealis.test'], to: [['Borealis Lab', 'lab@borealis.test']], hoursAgo: 1, text: 'All samples passed.', read: false },
  ]);
  store.emailTemplates.insert({ organisationId: ACME, mailboxId: support.id, name: 'Thanks for waiting', subject: 'Your request', bodyHtml: '<p>Thank you for waiting — we are on it.</p>' });
  void mike;

  const domain = (id: string, organisationId: string, name: string, verified: boolean, records: EmailDnsRecordRow[] = []) =>
    store.emailDomains.insert({
      id, organisationId, name, status: verified ? 'verified' : 'pending', verificationToken: `zentrova-verification=${id.slice(-12)}`,
      records, createdAt: at(24 * 20), verifiedAt: verified ? at(24 * 19) : null,
    });
  const acme = domain(SEEDED_DOMAINS.acme, ACME, 'acme.test', true, [
    { id: SEEDED_DMARC_RECORD, type: 'TXT', name: '_dmarc.acme.test', value: 'v=DMARC1; p=none; rua=mailto:dmarc-reports@acme.test', status: 'proposed' },
  ]);
  domain(SEEDED_DOMAINS.acmeShop, ACME, 'acme-shop.test', false);
  domain(SEEDED_DOMAINS.borealis, BOREALIS, 'borealis.test', false);
  const dns = (name: string, entries: Array<Omit<DnsEntry, 'id' | 'name'>>) => entries.forEach((e) => store.emailDnsEntries.insert({ ...e, name }));
  dns('acme.test', [
    { type: 'NS', value: 'ada.ns.cloudflare.com' },
    { type: 'MX', value: 'aspmx.l.google.com', priority: 1 },
    { type: 'MX', value: 'alt1.aspmx.l.google.com', priority: 5 },
    { type: 'TXT', value: 'v=spf1 include:_spf.google.com ~all' },
    { type: 'TXT', value: acme.verificationToken },
  ]);
  dns('google._domainkey.acme.test', [{ type: 'TXT', value: 'v=DKIM1; k=rsa; p=MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA' }]);
}
