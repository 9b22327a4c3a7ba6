import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { domainNameOf } from '../../src/email/dns.ts';
import { SEEDED_DMARC_RECORD, SEEDED_DOMAINS } from '../../src/email/seed.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
let token: string;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(async () => {
  await server.reset();
  token = (await sessionFor(server, 'admin')).accessToken;
});

const api = (path: string, body: unknown = {}) => call(server, path, { body, token, org: ACME });
const publish = (name: string, entries: unknown[]) => call(server, '/__control/email/dns', { body: { name, entries } });
const domainCount = () => server.app.store.emailDomains.count();

it.each([
  [' Example.COM. ', 'example.com'],
  ['mail.xn--bcher-kva.example', 'mail.xn--bcher-kva.example'],
  ['', null], ['localhost', null], ['127.0.0.1', null], ['[::1]', null], ['exa mple.com', null], ['../etc/passwd', null],
  ['-bad.com', null], ['bad-.com', null], ['a..b.com', null], ['*.acme.test', null], ['acme.test/../x', null], ['_dmarc.acme.test', null],
  [`${'a'.repeat(64)}.com`, null], [`${'a.'.repeat(127)}com`, null], [42, null],
])('the domain name %j is read as %j', (input, expected) => expect(domainNameOf(input)).toBe(expected));

it('refuses a name that is no domain or one added before, storing nothing', async () => {
  const before = domainCount();
  for (const name of ['', 'localhost', '10.0.0.1', 'evil.test; rm -rf /', { name: 'x' }]) {
    const answer = await api('/email/domains', { name });
    expect(answer.status, String(name)).toBe(400);
    expect(answer.body.message).toMatch(/domain name/);
  }
  expect((await api('/email/domains', { name: 'ACME.test' })).status).toBe(409);
  expect(domainCount()).toBe(before);
});

it('walks a new domain from its ownership token to verified mail records', async () => {
  const added = await api('/email/domains', { name: ' NewCo.test ' });
  expect(added.status).toBe(201);
  expect(added.body).toMatchObject({ name: 'newco.test', status: 'pending', records: [] });
  const path = `/email/domains/${added.body.id}`;
  expect((await api(`${path}/propose`)).status).toBe(409);

  expect((await api(`${path}/verify`)).body.status).toBe('failed');
  await publish('newco.test', [{ type: 'TXT', value: added.body.verificationToken }]);
  expect((await api(`${path}/verify`)).body.status).toBe('verified');

  const proposed = (await api(`${path}/propose`)).body.records as Array<{ id: string; type: string; name: string; value: string; status: string }>;
  expect(proposed.map((r) => [r.type, r.name, r.status])).toEqual([
    ['MX', 'newco.test', 'proposed'], ['TXT', 'newco.test', 'proposed'], ['TXT', 'zentrova._domainkey.newco.test', 'proposed'], ['TXT', '_dmarc.newco.test', 'proposed'],
  ]);
  expect(proposed[2]!.value).toMatch(/^v=DKIM1; k=rsa; p=[A-Za-z0-9+/]{300,}={0,2}$/);
  expect((await api(`${path}/propose`)).body.records.map((r: { id: string }) => r.id)).toEqual(proposed.map((r) => r.id));

  const [mx, spf] = proposed;
  const applied = await api(`${path}/apply`, { recordIds: [mx!.id], confirmed: true });
  expect(applied.body.records.map((r: { status: string }) => r.status)).toEqual(['applied', 'proposed', 'proposed', 'proposed']);
  await publish('newco.test', [{ type: 'MX', value: 'mx.mail.zentrova.test.', priority: 10 }, { type: 'TXT', value: 'v=spf1 include:_spf.other.test ~all' }]);
  const checked = await api(`${path}/reconcile`);
  expect(checked.body.records.map((r: { status: string }) => r.status)).toEqual(['verified', 'proposed', 'proposed', 'proposed']);
  // Another SPF record is already published: ours is not laid over it.
  expect((await api(`${path}/apply`, { recordIds: [spf!.id], confirmed: true })).body.records[1].status).toBe('conflicting');

  const audit = server.app.store.emailAudit.list((e) => e.resourceId === added.body.id).map((e) => e.action);
  expect(audit).toEqual(['domain.created', 'domain.verification_failed', 'domain.verified', 'domain.records_proposed', 'domain.records_applied', 'domain.reconciled', 'domain.records_applied']);
});

it.each([
  ['without confirmation', { recordIds: [SEEDED_DMARC_RECORD] }, 400],
  ['with no records', { recordIds: [], confirmed: true }, 400],
  ['naming a record of no domain', { recordIds: ['nope'], confirmed: true }, 404],
  ['naming a proposed record with an unknown one', { recordIds: [SEEDED_DMARC_RECORD, 'nope'], confirmed: true }, 404],
])('marking records applied %s is refused and changes nothing', async (_name, body, status) => {
  expect((await api(`/email/domains/${SEEDED_DOMAINS.acme}/apply`, body)).status).toBe(status);
  expect(server.app.store.emailDomains.get(SEEDED_DOMAINS.acme)!.records[0]!.status).toBe('proposed');
});

it('marks a record applied once: only a proposed record can be', async () => {
  const body = { recordIds: [SEEDED_DMARC_RECORD], confirmed: true };
  expect((await api(`/email/domains/${SEEDED_DOMAINS.acme}/apply`, body)).body.records[0].status).toBe('applied');
  expect((await api(`/email/domains/${SEEDED_DOMAINS.acme}/apply`, body)).status).toBe(409);
});

it('detects the domain\'s mail configuration from DNS', async () => {
  await publish('_mta-sts.acme.test', [{ type: 'TXT', value: 'v=STSv1; id=20260101' }]);
  expect((await api(`/email/domains/${SEEDED_DOMAINS.acme}/detect`)).body).toEqual({
    mxProvider: 'Google Workspace', dnsProvider: 'Cloudflare',
    spfRecords: ['v=spf1 include:_spf.google.com ~all'], dkimSelectors: [{ selector: 'google' }], mtaSts: { txt: 'v=STSv1; id=20260101' },
    mx: [{ host: 'aspmx.l.google.com', priority: 1 }, { host: 'alt1.aspmx.l.google.com', priority: 5 }],
  });
  expect((await api(`/email/domains/${SEEDED_DOMAINS.acmeShop}/detect`)).body).toEqual({ spfRecords: [], dkimSelectors: [], mtaSts: {}, mx: [] });
});

it('the DNS control refuses names that are not DNS names', async () => {
  for (const name of ['../x', 'localhost', '']) expect((await publish(name, [])).status).toBe(400);
  expect((await publish('acme.test', [{ type: 'A', value: '1.2.3.4' }])).status).toBe(400);
});

it('the administration figures count the organisation\'s domains and the verified ones', async () => {
  await api('/email/domains', { name: 'third.test' });
  const overview = await call(server, '/email/admin/overview', { token, org: ACME });
  expect(overview.body).toMatchObject({ domains: 3, verifiedDomains: 1 });
});
