/** The /email/domains routes: add a domain, prove it is ours, read its DNS and walk through the mail records we ask for. */
import { generateKeyPairSync, randomUUID } from 'node:crypto';
import type { App } from '../core/app.ts';
import { clockNowIso } from '../core/clock.ts';
import { badRequest, conflict, notFound, type Ctx } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { checkRecord, detect, DKIM_SELECTOR, DnsTable, MAIL_HOST, newVerificationToken, requireDomainName, SPF_INCLUDE, type EmailDnsRecordRow, type EmailDomainRecord } from './dns.ts';
import { requireEmailRight, type EmailFamilyName, type Operation } from './families.ts';

const MAX_APPLY = 20;

/** The public half of a fresh DKIM key; this server signs nothing, so the private half is never kept. */
const dkimPublicKey = () => generateKeyPairSync('rsa', { modulusLength: 2048 }).publicKey.export({ type: 'spki', format: 'der' }).toString('base64');

export function registerDomainRoutes(router: Router, app: App): void {
  const { store } = app;
  const dns = new DnsTable(app);
  const orgAccess = async (ctx: Ctx) => organisationAccess(app, ctx, await authenticate(app, ctx));
  const changed = (access: OrgAccess, action: string, domain: EmailDomainRecord) => {
    store.emailAudit.insert({ organisationId: access.organisation.id, actorId: access.user.id, action, resourceType: 'domain', resourceId: domain.id, createdAt: clockNowIso() });
    app.hub.sync(access.organisation.id, 'email.domains', domain.id);
  };
  const view = (d: EmailDomainRecord) => ({ id: d.id, name: d.name, status: d.status, verificationToken: d.verificationToken, records: d.records, createdAt: d.createdAt, verifiedAt: d.verifiedAt });

  /** The domain of the member's organisation, once the family's rule lets the member act; another organisation's is not revealed. */
  const domainFor = (access: OrgAccess, ctx: Ctx, family: EmailFamilyName, operation: Operation) => {
    requireEmailRight(access, family, operation);
    const domain = store.emailDomains.get(ctx.params.domainId ?? '');
    if (!domain || domain.organisationId !== access.organisation.id) throw notFound('Domain not found', 'DOMAIN_NOT_FOUND');
    return domain;
  };
  const mustBeVerified = (domain: EmailDomainRecord) => {
    if (domain.status !== 'verified') throw conflict('Verify the domain first', 'DOMAIN_NOT_VERIFIED');
  };

  router.get('/email/domains', async (ctx) => {
    const access = await orgAccess(ctx);
    requireEmailRight(access, 'domains', 'read');
    return store.emailDomains.list((d) => d.organisationId === access.organisation.id).sort((a, b) => a.name.localeCompare(b.name)).map(view);
  });

  router.get('/email/domains/:domainId', async (ctx) => view(domainFor(await orgAccess(ctx), ctx, 'domains', 'read')));

  router.post('/email/domains', async (ctx) => {
    const access = await orgAccess(ctx);
    requireEmailRight(access, 'domains', 'change');
    const name = requireDomainName((await ctx.json()).name);
    if (store.emailDomains.find((d) => d.organisationId === access.organisation.id && d.name === name)) throw conflict('This domain has been added already', 'DOMAIN_EXISTS');
    const domain = store.emailDomains.insert({
      organisationId: access.organisation.id, name, status: 'pending', verificationToken: newVerificationToken(), records: [], createdAt: clockNowIso(), verifiedAt: null,
    });
    changed(access, 'domain.created', domain);
    ctx.res.statusCode = 201;
    return view(domain);
  });

  router.delete('/email/domains/:domainId', async (ctx) => {
    const access = await orgAccess(ctx);
    const domain = domainFor(access, ctx, 'domains', 'remove');
    store.emailDomains.remove(domain.id);
    changed(access, 'domain.deleted', domain);
    return undefined;
  });

  /** Ownership: the domain publishes its token as a TXT record. A missing token marks it "failed" until a later try finds it. */
  router.post('/email/domains/:domainId/verify', async (ctx) => {
    const access = await orgAccess(ctx);
    const domain = domainFor(access, ctx, 'domains', 'change');
    if (domain.status === 'verified') return view(domain);
    const found = dns.txt(domain.name).some((v) => v.trim() === domain.verificationToken);
    const updated = store.emailDomains.update(domain.id, found ? { status: 'verified', verifiedAt: clockNowIso() } : { status: 'failed' })!;
    changed(access, found ? 'domain.verified' : 'domain.verification_failed', updated);
    return view(updated);
  });

  router.post('/email/domains/:domainId/detect', async (ctx) => {
    const domain = domainFor(await orgAccess(ctx), ctx, 'domainDns', 'read');
    return detect(dns, domain.name);
  });

  /**
   * The mail records this service needs (MX, SPF, DKIM, DMARC); kinds proposed before are kept.
   * Each is checked at once: one already published is "verified", one whose name publishes
   * another value of its kind is "conflicting" (the existing record is never replaced for the member).
   */
  router.post('/email/domains/:domainId/propose', async (ctx) => {
    const access = await orgAccess(ctx);
    const domain = domainFor(access, ctx, 'domainDns', 'change');
    mustBeVerified(domain);
    const wanted: Array<Omit<EmailDnsRecordRow, 'id' | 'status'> & { kind: string }> = [
      { kind: 'mx', type: 'MX', name: domain.name, value: MAIL_HOST, priority: 10 },
      { kind: 'spf', type: 'TXT', name: domain.name, value: `v=spf1 ${SPF_INCLUDE} ~all` },
      { kind: 'dkim', type: 'TXT', name: `${DKIM_SELECTOR}._domainkey.${domain.name}`, value: '' },
      { kind: 'dmarc', type: 'TXT', name: `_dmarc.${domain.name}`, value: `v=DMARC1; p=none; rua=mailto:dmarc-reports@${domain.name}` },
    ];
    const has = (kind: string) => domain.records.some((r) => (kind === 'mx' ? r.type === 'MX' : r.type === 'TXT' && r.value.toLowerCase().startsWith(`v=${kind}`)));
    const added = wanted.filter((w) => !has(w.kind)).map(({ kind, ...w }): EmailDnsRecordRow => {
      const row: EmailDnsRecordRow = { id: randomUUID(), ...w, value: kind === 'dkim' ? `v=DKIM1; k=rsa; p=${dkimPublicKey()}` : w.value, status: 'proposed' };
      return { ...row, status: checkRecord(dns, row) };
    });
    if (!added.length) return view(domain);
    const updated = store.emailDomains.update(domain.id, { records: [...domain.records, ...added] })!;
    changed(access, 'domain.records_proposed', updated);
    return view(updated);
  });

  /** The member says the named proposed records are published; each is checked right away. */
  router.post('/email/domains/:domainId/apply', async (ctx) => {
    const access = await orgAccess(ctx);
    const domain = domainFor(access, ctx, 'domainDns', 'change');
    mustBeVerified(domain);
    const body = await ctx.json();
    if (body.confirmed !== true) throw badRequest('confirmed must be true', 'VALIDATION_FAILED');
    const ids = body.recordIds;
    if (!Array.isArray(ids) || !ids.length || ids.length > MAX_APPLY || !ids.every((id) => typeof id === 'string')) {
      throw badRequest(`recordIds must list 1 to ${MAX_APPLY} record ids`, 'VALIDATION_FAILED');
    }
    const chosen = new Set(ids as string[]);
    for (const id of chosen) {
      const record = domain.records.find((r) => r.id === id);
      if (!record) throw notFound('Record not found', 'RECORD_NOT_FOUND');
      if (record.status !== 'proposed') throw conflict('Only proposed records can be marked applied', 'RECORD_NOT_PROPOSED');
    }
    const records = domain.records.map((r) => {
      if (!chosen.has(r.id)) return r;
      const applied: EmailDnsRecordRow = { ...r, status: 'applied' };
      return { ...applied, status: checkRecord(dns, applied) };
    });
    const updated = store.emailDomains.update(domain.id, { records })!;
    changed(access, 'domain.records_applied', updated);
    return view(updated);
  });

  /** Checks every record the member has applied (and any found in conflict before) against DNS again. */
  router.post('/email/domains/:domainId/reconcile', async (ctx) => {
    const access = await orgAccess(ctx);
    const domain = domainFor(access, ctx, 'domainDns', 'change');
    mustBeVerified(domain);
    // A conflict the member has since cleared up goes back to "proposed", so it can be marked applied again.
    const records = domain.records.map((r) => (r.status === 'proposed' ? r : { ...r, status: checkRecord(dns, { ...r, status: r.status === 'conflicting' ? 'proposed' : 'applied' }) }));
    const updated = store.emailDomains.update(domain.id, { records })!;
    changed(access, 'domain.reconciled', updated);
    return view(updated);
  });
}
