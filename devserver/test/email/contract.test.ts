import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { SEEDED_DMARC_RECORD, SEEDED_DOMAINS, SEEDED_LABELS, SEEDED_MAILBOXES, SEEDED_THREADS } from '../../src/email/seed.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer, type Person } from '../harness.ts';

/**
 * Who may call which e-mail route: every route against every kind of member. The
 * shared support mailbox is Adam's (manage); Mike may send from it, Mona may read it,
 * Gary has no grant; Bianca belongs to another organisation. "ok" is any 2xx.
 * Removing any one access check of the e-mail families turns a cell red.
 */
let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

type Outcome = 'ok' | 403 | 404;
const ROLES = ['admin', 'member', 'manager', 'guest', 'borealis'] as const satisfies readonly Person[];
type Role = (typeof ROLES)[number];
const BOX = SEEDED_MAILBOXES.support;
const INVOICE_MESSAGE = 'e1a40000-0000-4000-8000-000000000003';
const INVOICE_PDF = 'e1a50000-0000-4000-8000-000000000002';

const read: Record<Role, Outcome> = { admin: 'ok', member: 'ok', manager: 'ok', guest: 403, borealis: 404 };
const send: Record<Role, Outcome> = { admin: 'ok', member: 'ok', manager: 403, guest: 403, borealis: 404 };
const manage: Record<Role, Outcome> = { admin: 'ok', member: 403, manager: 403, guest: 403, borealis: 404 };
/** Organisation rights: Bianca owns her own organisation and holds them there. */
const adminRight: Record<Role, Outcome> = { admin: 'ok', member: 403, manager: 403, guest: 403, borealis: 'ok' };

/** A right of the organisation on one of Acme's records: Bianca holds it in her own organisation, where the record does not exist. */
const acmeRight: Record<Role, Outcome> = { admin: 'ok', member: 403, manager: 403, guest: 403, borealis: 404 };
const DOMAIN = `/email/domains/${SEEDED_DOMAINS.acme}`;

const ROUTES: Array<[string, string, string, unknown, Record<Role, Outcome>]> = [
  ['list threads', 'GET', `/email/threads?mailboxId=${BOX}&folder=inbox`, undefined, read],
  ['open a thread', 'GET', `/email/threads/${SEEDED_THREADS.order}`, undefined, read],
  ['act on a thread', 'POST', `/email/threads/${SEEDED_THREADS.order}/actions`, { action: 'read' }, read],
  ['snooze a thread', 'POST', `/email/threads/${SEEDED_THREADS.order}/snooze`, { until: '2999-01-01T08:00:00.000Z' }, read],
  ['bulk archive', 'POST', '/email/threads/bulk', { action: 'archive', threadIds: [SEEDED_THREADS.order] }, read],
  ['mark messages read', 'POST', '/email/threads/bulk', { action: 'read', messageIds: [INVOICE_MESSAGE] }, read],
  ['act on a message', 'POST', `/email/messages/${INVOICE_MESSAGE}/actions`, { action: 'star' }, read],
  ['search', 'GET', `/email/search?q=invoice&mailboxId=${BOX}`, undefined, read],
  ['list labels', 'GET', `/email/labels?mailboxId=${BOX}`, undefined, read],
  ['create a label', 'POST', `/email/labels?mailboxId=${BOX}`, { name: 'Urgent' }, read],
  ['label threads', 'POST', '/email/threads/labels', { threadIds: [SEEDED_THREADS.order], labelIds: [SEEDED_LABELS.clients] }, read],
  ['delete a label', 'DELETE', `/email/labels/${SEEDED_LABELS.clients}`, undefined, manage],
  ['sync the mailbox', 'POST', `/email/mailboxes/${BOX}/sync`, undefined, read],
  ['list grants', 'GET', `/email/mailboxes/${BOX}/permissions`, undefined, manage],
  ['grant access', 'POST', `/email/mailboxes/${BOX}/permissions`, { userId: '9c2225e0-ff63-4ba8-9ecd-8aa1c0351df4', level: 'read' }, manage],
  ['revoke access', 'DELETE', `/email/mailboxes/${BOX}/permissions/94e64c7d-b433-4e48-970d-959bc8da4740`, undefined, manage],
  ['delete the mailbox', 'DELETE', `/email/mailboxes/${BOX}`, undefined, manage],
  ['list drafts', 'GET', `/email/drafts?mailboxId=${BOX}`, undefined, send],
  ['list scheduled drafts', 'GET', `/email/drafts/scheduled?mailboxId=${BOX}`, undefined, send],
  ['save a draft', 'POST', '/email/drafts', { mailboxId: BOX, subject: 'Hello' }, send],
  ['list templates', 'GET', `/email/templates?mailboxId=${BOX}`, undefined, read],
  ['save a template', 'POST', `/email/templates?mailboxId=${BOX}`, { name: 'Thanks', bodyHtml: '<p>Thanks</p>' }, send],
  ['download an attachment', 'GET', `/email/messages/${INVOICE_MESSAGE}/attachments/${INVOICE_PDF}`, undefined, read],
  ['download the .eml', 'GET', `/email/messages/${INVOICE_MESSAGE}/export`, undefined, read],
  ['AI summary', 'POST', '/email/ai/assist', { kind: 'summarize', threadId: SEEDED_THREADS.order }, read],
  ['create a mailbox', 'POST', '/email/mailboxes', { emailAddress: 'sales@example.test' }, adminRight],
  ['administration overview', 'GET', '/email/admin/overview', undefined, adminRight],
  ['administration mailboxes', 'GET', '/email/admin/mailboxes', undefined, adminRight],
  ['administration storage', 'GET', '/email/admin/storage', undefined, adminRight],
  ['deliveries', 'GET', '/email/admin/deliveries', undefined, adminRight],
  ['audit', 'GET', '/email/admin/audit', undefined, adminRight],
  ['list domains', 'GET', '/email/domains', undefined, adminRight],
  ['add a domain', 'POST', '/email/domains', { name: 'acme-labs.test' }, adminRight],
  ['open a domain', 'GET', DOMAIN, undefined, acmeRight],
  ['verify a domain', 'POST', `${DOMAIN}/verify`, undefined, acmeRight],
  ['detect DNS', 'POST', `${DOMAIN}/detect`, undefined, acmeRight],
  ['propose mail records', 'POST', `${DOMAIN}/propose`, undefined, acmeRight],
  ['mark a record applied', 'POST', `${DOMAIN}/apply`, { recordIds: [SEEDED_DMARC_RECORD], confirmed: true }, acmeRight],
  ['re-check records', 'POST', `${DOMAIN}/reconcile`, undefined, acmeRight],
  ['delete a domain', 'DELETE', DOMAIN, undefined, acmeRight],
];

const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => ROLES.map((role) => ({ name, method, path, body, role, expected: outcomes[role] })));

it.each(cases)('$name as $role answers $expected', async ({ method, path, body, role, expected }) => {
  const { accessToken } = await sessionFor(server, role);
  const answer = await call(server, path, { method, body, token: accessToken, org: role === 'borealis' ? BOREALIS : ACME });
  if (expected === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
  else expect(answer.status, JSON.stringify(answer.body)).toBe(expected);
});

it('lists only the mailboxes a member holds, each with the member\'s level', async () => {
  const levels = async (person: Person) => {
    const { accessToken } = await sessionFor(server, person);
    const answer = await call(server, '/email/mailboxes', { token: accessToken, org: ACME });
    return answer.body.map((m: { emailAddress: string; access: string }) => `${m.emailAddress}:${m.access}`);
  };
  expect(await levels('admin')).toEqual(['support@acme.test:manage']);
  expect(await levels('member')).toEqual(['mike.member@acme.test:manage', 'support@acme.test:send']);
  expect(await levels('manager')).toEqual(['support@acme.test:read']);
  expect(await levels('guest')).toEqual([]);
});

it('a draft is its author\'s: another member of the mailbox may neither read, change nor send it', async () => {
  const mike = await sessionFor(server, 'member');
  const adam = await sessionFor(server, 'admin');
  const made = await call(server, '/email/drafts', { token: mike.accessToken, org: ACME, body: { mailboxId: BOX, to: [{ address: 'nora@northwind.test' }], subject: 'Mine' } });
  expect(made.status).toBe(201);
  for (const [method, path, body] of [['PATCH', `/email/drafts/${made.body.id}`, { subject: 'Taken' }], ['POST', `/email/drafts/${made.body.id}/send`, {}], ['DELETE', `/email/drafts/${made.body.id}`, undefined]] as const) {
    expect((await call(server, path, { method, body, token: adam.accessToken, org: ACME })).status).toBe(403);
  }
  const adamsDrafts = await call(server, `/email/drafts?mailboxId=${BOX}`, { token: adam.accessToken, org: ACME });
  expect(adamsDrafts.body).toEqual([]);
});

it('a bulk request naming one thread the member may not touch changes none', async () => {
  const mike = await sessionFor(server, 'member');
  const mona = await sessionFor(server, 'manager');
  const answer = await call(server, '/email/threads/bulk', { token: mona.accessToken, org: ACME, body: { action: 'trash', threadIds: [SEEDED_THREADS.order, SEEDED_THREADS.mikeLunch] } });
  expect(answer.status).toBe(403);
  expect(server.app.store.emailThreads.get(SEEDED_THREADS.order)!.folder).toBe('inbox');
  void mike;
});
