/** Test control of the e-mail area: deliver mail to a mailbox, name the SMTP relay, run the sender now, set what DNS answers. */
import { randomUUID } from 'node:crypto';
import type { App } from '../core/app.ts';
import { clockNowIso } from '../core/clock.ts';
import { badRequest, notFound, type Body } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { relayOf, type Deliverer } from './delivery.ts';
import { DnsTable, domainNameOf, isDnsType } from './dns.ts';
import type { Recipient, StoredAttachment } from './records.ts';

const people = (value: unknown, type: 'to' | 'cc'): Recipient[] =>
  Array.isArray(value) ? value.flatMap((p: Body) => (typeof p?.address === 'string' ? [{ type, name: typeof p.name === 'string' ? p.name : null, address: p.address }] : [])) : [];

export function registerEmailControlRoutes(router: Router, app: App, deliverer: Deliverer): void {
  const { store } = app;

  /** An incoming message: {mailboxId, fromName, fromAddress, to, cc, subject, html, text, attachments, threadId}. */
  router.post('/__control/email/deliver', async (ctx) => {
    const body = await ctx.json();
    const mailbox = typeof body.mailboxId === 'string' ? store.emailMailboxes.get(body.mailboxId) : undefined;
    if (!mailbox) throw notFound('Mailbox not found');
    if (typeof body.fromAddress !== 'string') throw badRequest('fromAddress is required');
    const now = typeof body.internalDate === 'string' ? new Date(body.internalDate).toISOString() : clockNowIso();
    const subject = typeof body.subject === 'string' ? body.subject : '';
    let thread = typeof body.threadId === 'string' ? store.emailThreads.get(body.threadId) : undefined;
    if (thread) store.emailThreads.update(thread.id, { lastMessageAt: now, folder: thread.folder === 'archive' ? 'inbox' : thread.folder });
    else {
      thread = store.emailThreads.insert({
        organisationId: mailbox.organisationId, mailboxId: mailbox.id, subject, folder: 'inbox', isStarred: false, isImportant: false, snoozedUntil: null, labelIds: [], lastMessageAt: now,
      });
    }
    const attachments: StoredAttachment[] = Array.isArray(body.attachments)
      ? body.attachments.map((a: Body) => {
        const content = String(a.content ?? '');
        return { id: randomUUID(), filename: String(a.filename), mimeType: String(a.mimeType ?? 'application/octet-stream'), size: Buffer.from(content, 'base64').length, isInline: a.isInline === true, contentId: typeof a.contentId === 'string' ? a.contentId : undefined, content };
      })
      : [];
    const message = store.emailMessages.insert({
      organisationId: mailbox.organisationId, mailboxId: mailbox.id, threadId: thread.id,
      fromName: typeof body.fromName === 'string' ? body.fromName : null, fromAddress: body.fromAddress,
      recipients: [...people(body.to ?? [{ address: mailbox.emailAddress, name: mailbox.displayName }], 'to'), ...people(body.cc, 'cc')],
      subject, bodyHtml: typeof body.html === 'string' ? body.html : null, bodyText: typeof body.text === 'string' ? body.text : null, internalDate: now,
      headers: { 'message-id': `<${randomUUID()}@${body.fromAddress.split('@')[1] ?? 'test'}>` }, attachments, isRead: false, isStarred: false, isImportant: false,
    });
    app.hub.sync(mailbox.organisationId, 'email.threads', thread.id);
    ctx.res.statusCode = 201;
    return { threadId: thread.id, messageId: message.id, attachmentIds: attachments.map((a) => a.id) };
  });

  /** {relay: "host:port"} names the relay; {relay: null} takes it away. */
  router.post('/__control/email/relay', async (ctx) => {
    const { relay } = await ctx.json();
    if (relay !== null && !relayOf(typeof relay === 'string' ? relay : undefined)) throw badRequest('relay must be "host:port" or null');
    deliverer.relay = relay === null ? null : relayOf(relay as string);
    return { relay: deliverer.relay };
  });

  /** {name, entries: [{type, value, priority}]} replaces what DNS answers for `name` ([] removes it). */
  router.post('/__control/email/dns', async (ctx) => {
    const body = await ctx.json();
    const name = domainNameOf(body.name, true);
    if (!name) throw badRequest('name must be a DNS name');
    const entries = Array.isArray(body.entries) ? body.entries : null;
    if (!entries || !entries.every((e: Body) => isDnsType(e?.type) && typeof e.value === 'string' && (e.priority === undefined || Number.isInteger(e.priority)))) {
      throw badRequest('entries must list {type: MX, TXT, NS or CNAME, value, priority?}');
    }
    new DnsTable(app).set(name, entries.map((e: Body) => ({ type: e.type as 'TXT', value: String(e.value), ...(e.priority === undefined ? {} : { priority: Number(e.priority) }) })));
    return { name, entries: entries.length };
  });

  router.post('/__control/email/tick', async () => {
    await deliverer.tick();
    return { ok: true };
  });
}
