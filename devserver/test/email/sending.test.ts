import { SMTPServer } from 'smtp-server';
import { simpleParser, type ParsedMail } from 'mailparser';
import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { setClock } from '../../src/core/clock.ts';
import { SEEDED_MAILBOXES, SEEDED_THREADS } from '../../src/email/seed.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

/** Sending through a real SMTP sink: the undo window, schedules by the server's clock, failures kept on the delivery. */
let server: RunningServer;
let sink: SMTPServer;
let received: ParsedMail[] = [];
let refuse = false;
const BOX = SEEDED_MAILBOXES.support;
const ORDER_LAST = 'e1a40000-0000-4000-8000-000000000101';

beforeAll(async () => {
  server = await startTestServer();
  sink = new SMTPServer({
    authOptional: true, disabledCommands: ['STARTTLS'], logger: false,
    onData(stream, _session, done) {
      const chunks: Buffer[] = [];
      stream.on('data', (c: Buffer) => chunks.push(c));
      stream.on('end', async () => {
        if (refuse) return done(new Error('550 mailbox unavailable'));
        received.push(await simpleParser(Buffer.concat(chunks)));
        done();
      });
    },
  });
  await new Promise<void>((resolve) => sink.listen(0, '127.0.0.1', resolve));
});
afterAll(async () => {
  await server.close();
  await new Promise<void>((resolve) => sink.close(() => resolve()));
});
beforeEach(async () => {
  await server.reset();
  received = [];
  refuse = false;
  const port = (sink.server.address() as { port: number }).port;
  await call(server, '/__control/email/relay', { body: { relay: `127.0.0.1:${port}` } });
});

const until = async (check: () => boolean) => {
  for (let i = 0; i < 100 && !check(); i++) await new Promise((r) => setTimeout(r, 50));
  expect(check()).toBe(true);
};

async function replyAllDraft() {
  const { accessToken } = await sessionFor(server, 'member');
  const answer = await call(server, '/email/drafts', {
    token: accessToken, org: ACME,
    body: { mailboxId: BOX, threadId: SEEDED_THREADS.order, inReplyToMessageId: ORDER_LAST, replyKind: 'replyAll', to: [{ address: 'nora@northwind.test', name: 'Nora Client' }], cc: [{ address: 'tom@northwind.test' }], subject: 'Order #1042 has not arrived', bodyText: 'It ships today.' },
  });
  expect(answer.status).toBe(201);
  return { token: accessToken, id: answer.body.id as string };
}

it('a reply waits out its undo window, then reaches the relay once with its Cc and In-Reply-To and joins the thread', async () => {
  const t0 = Date.parse('2030-03-04T09:00:00Z');
  setClock(new Date(t0).toISOString());
  const { token, id } = await replyAllDraft();
  expect((await call(server, `/email/drafts/${id}/send`, { token, org: ACME, body: { undoWindowSeconds: 10 } })).status).toBe(200);
  await call(server, '/__control/email/tick', { body: {} });
  expect(received).toHaveLength(0);
  setClock(new Date(t0 + 10_000).toISOString());
  await until(() => received.length === 1);
  const mail = received[0];
  expect(mail.cc && !Array.isArray(mail.cc) ? mail.cc.value.map((a) => a.address) : []).toEqual(['tom@northwind.test']);
  expect(mail.inReplyTo).toBe(server.app.store.emailMessages.get(ORDER_LAST)!.headers['message-id']);
  await until(() => server.app.store.emailMessages.count((m) => m.threadId === SEEDED_THREADS.order) === 3);
  const undo = await call(server, `/email/drafts/${id}/undo-send`, { token, org: ACME, body: {} });
  expect(undo.status).toBe(409);
  expect(undo.body.code).toBe('UNDO_EXPIRED');
  const sent = await call(server, `/email/threads?mailboxId=${BOX}&folder=sent`, { token, org: ACME });
  expect(sent.body.threads.map((t: { id: string }) => t.id)).toContain(SEEDED_THREADS.order);
});

it('undo within the window returns the draft and nothing is sent', async () => {
  const t0 = Date.parse('2030-03-04T09:00:00Z');
  setClock(new Date(t0).toISOString());
  const { token, id } = await replyAllDraft();
  await call(server, `/email/drafts/${id}/send`, { token, org: ACME, body: { undoWindowSeconds: 10 } });
  expect((await call(server, `/email/drafts/${id}/undo-send`, { token, org: ACME, body: {} })).status).toBe(200);
  setClock(new Date(t0 + 60_000).toISOString());
  await call(server, '/__control/email/tick', { body: {} });
  expect(received).toHaveLength(0);
  const drafts = await call(server, `/email/drafts?mailboxId=${BOX}`, { token, org: ACME });
  expect(drafts.body.map((d: { id: string }) => d.id)).toEqual([id]);
});

it('a scheduled message waits under Scheduled until the clock passes its time', async () => {
  const t0 = Date.parse('2030-03-04T09:00:00Z');
  setClock(new Date(t0).toISOString());
  const { token, id } = await replyAllDraft();
  const at = new Date(t0 + 3_600_000).toISOString();
  expect((await call(server, `/email/drafts/${id}/send`, { token, org: ACME, body: { scheduledAt: at } })).status).toBe(200);
  const scheduled = await call(server, `/email/drafts/scheduled?mailboxId=${BOX}`, { token, org: ACME });
  expect(scheduled.body.map((d: { id: string; scheduledAt: string }) => [d.id, d.scheduledAt])).toEqual([[id, at]]);
  setClock(new Date(t0 + 3_599_000).toISOString());
  await call(server, '/__control/email/tick', { body: {} });
  expect(received).toHaveLength(0);
  setClock(at);
  await until(() => received.length === 1);
});

it('a refused delivery keeps its attempts and last error, and after the last try the draft is back in Drafts', async () => {
  const t0 = Date.parse('2030-03-04T09:00:00Z');
  setClock(new Date(t0).toISOString());
  refuse = true;
  const { token, id } = await replyAllDraft();
  await call(server, `/email/drafts/${id}/send`, { token, org: ACME, body: {} });
  const delivery = () => server.app.store.emailDeliveries.find((d) => d.draftId === id)!;
  await until(() => delivery().attempts === 1 && delivery().status === 'queued');
  expect(delivery().lastError).toMatch(/mailbox unavailable/);
  for (const step of [1, 2]) {
    setClock(new Date(t0 + step * 100_000).toISOString());
    await until(() => delivery().attempts === step + 1);
  }
  expect(delivery().status).toBe('failed');
  const drafts = await call(server, `/email/drafts?mailboxId=${BOX}`, { token, org: ACME });
  expect(drafts.body.map((d: { id: string }) => d.id)).toEqual([id]);
  expect(received).toHaveLength(0);
});

it.each([
  ['no recipient', { to: [] }, 'Add at least one recipient'],
  ['a malformed address', { to: [{ address: 'nora@northwind' }] }, 'nora@northwind is not a valid email address'],
])('sending with %s is refused with a clear error and the draft stays', async (_name, patch, text) => {
  const { token, id } = await replyAllDraft();
  await call(server, `/email/drafts/${id}`, { method: 'PATCH', token, org: ACME, body: patch });
  const answer = await call(server, `/email/drafts/${id}/send`, { token, org: ACME, body: {} });
  expect(answer.status).toBe(400);
  expect(JSON.stringify(answer.body)).toContain(text);
  expect(server.app.store.emailDrafts.get(id)!.status).toBe('draft');
});
