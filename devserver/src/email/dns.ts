/**
 * Mail domains and what DNS says about them. The development server resolves no
 * real names: it reads a table of DNS entries that tests (and the seed) fill in,
 * so verification, detection and record checks behave the same on every machine.
 */
import { randomBytes } from 'node:crypto';
import type { App } from '../core/app.ts';
import { badRequest } from '../core/http.ts';

export interface DnsEntry {
  id: string;
  /** Lower case, no trailing dot. */
  name: string;
  type: 'MX' | 'TXT' | 'NS' | 'CNAME';
  value: string;
  priority?: number;
}

export const DNS_TYPES = ['MX', 'TXT', 'NS', 'CNAME'] as const;
export const isDnsType = (value: unknown): value is DnsEntry['type'] => typeof value === 'string' && (DNS_TYPES as readonly string[]).includes(value);

export type DnsRecordStatus = 'proposed' | 'applied' | 'verified' | 'conflicting';

export interface EmailDnsRecordRow {
  id: string;
  type: 'MX' | 'TXT';
  name: string;
  value: string;
  priority?: number;
  status: DnsRecordStatus;
}

export interface EmailDomainRecord {
  id: string;
  organisationId: string;
  name: string;
  status: 'pending' | 'verified' | 'failed';
  verificationToken: string;
  records: EmailDnsRecordRow[];
  createdAt: string;
  verifiedAt: string | null;
}

const LABEL = /^(?!-)[a-z0-9-]{1,63}(?<!-)$/;
const TOP_LABEL = /^(?:[a-z]{2,63}|xn--[a-z0-9-]{1,59})$/;

/**
 * A domain name as stored and looked up: trimmed, lower case, without a trailing dot,
 * letters, digits and inner hyphens in two or more labels under a real top label.
 * Anything else (addresses, paths, wildcards, spaces) is refused, so no outside text
 * reaches a lookup unchecked. `underscored` admits the "_dmarc"-like labels of DNS entries.
 */
export function domainNameOf(value: unknown, underscored = false): string | null {
  if (typeof value !== 'string') return null;
  const name = value.trim().toLowerCase().replace(/\.$/, '');
  if (!name || name.length > 253) return null;
  const labels = name.split('.');
  if (labels.length < 2 || !TOP_LABEL.test(labels[labels.length - 1]!)) return null;
  return labels.every((l) => LABEL.test(l) || (underscored && /^_[a-z0-9-]{1,62}$/.test(l))) ? name : null;
}

export const requireDomainName = (value: unknown, field = 'name'): string => {
  const name = domainNameOf(value);
  if (!name) throw badRequest(`${field} must be a domain name such as example.com`, 'VALIDATION_FAILED');
  return name;
};

export const newVerificationToken = () => `zentrova-verification=${randomBytes(16).toString('hex')}`;

/** What our mail service asks a domain to publish. */
export const MAIL_HOST = 'mx.mail.zentrova.test';
export const SPF_INCLUDE = 'include:_spf.mail.zentrova.test';
export const DKIM_SELECTOR = 'zentrova';
const DKIM_PROBES = ['default', 'google', 'selector1', 'selector2', 'k1', 's1', DKIM_SELECTOR];

const PROVIDERS: Array<[RegExp, string]> = [
  [/(^|\.)google(mail)?\.com$/, 'Google Workspace'],
  [/(^|\.)outlook\.com$/, 'Microsoft 365'],
  [/(^|\.)zoho\.(com|eu)$/, 'Zoho Mail'],
  [/(^|\.)mail\.zentrova\.test$/, 'Zentrova One'],
];
const DNS_HOSTS: Array<[RegExp, string, string | undefined]> = [
  [/(^|\.)cloudflare\.com$/, 'Cloudflare', undefined],
  [/(^|\.)awsdns-[0-9]+\./, 'Amazon Route 53', undefined],
  [/(^|\.)domaincontrol\.com$/, 'GoDaddy', 'GoDaddy'],
  [/(^|\.)registrar-servers\.com$/, 'Namecheap', 'Namecheap'],
  [/(^|\.)googledomains\.com$/, 'Google Domains', 'Squarespace'],
];

export class DnsTable {
  constructor(private readonly app: App) {}

  lookup(name: string, type: DnsEntry['type']): DnsEntry[] {
    return this.app.store.emailDnsEntries.list((e) => e.name === name && e.type === type);
  }

  txt(name: string, prefix?: string): string[] {
    return this.lookup(name, 'TXT').map((e) => e.value).filter((v) => !prefix || v.toLowerCase().startsWith(prefix.toLowerCase()));
  }

  /** Replaces every entry of `name` with `entries`. */
  set(name: string, entries: Array<Omit<DnsEntry, 'id' | 'name'>>): void {
    for (const e of this.app.store.emailDnsEntries.list((x) => x.name === name)) this.app.store.emailDnsEntries.remove(e.id);
    for (const e of entries) this.app.store.emailDnsEntries.insert({ ...e, name });
  }
}

const firstMatch = <T>(hosts: string[], table: Array<[RegExp, ...T[]]>, pick: (row: [RegExp, ...T[]]) => T | undefined): T | undefined => {
  for (const host of hosts) for (const row of table) if (row[0].test(host)) return pick(row);
  return undefined;
};

/** The domain's current mail configuration as DNS shows it. */
export function detect(dns: DnsTable, domain: string) {
  const mx = dns.lookup(domain, 'MX').map((e) => ({ host: e.value.replace(/\.$/, ''), priority: e.priority ?? 0 })).sort((a, b) => a.priority - b.priority || a.host.localeCompare(b.host));
  const ns = dns.lookup(domain, 'NS').map((e) => e.value.replace(/\.$/, ''));
  const [dmarc] = dns.txt(`_dmarc.${domain}`, 'v=DMARC1');
  const [sts] = dns.txt(`_mta-sts.${domain}`, 'v=STSv1');
  const [tlsRpt] = dns.txt(`_smtp._tls.${domain}`, 'v=TLSRPTv1');
  return {
    mxProvider: firstMatch(mx.map((m) => m.host), PROVIDERS, (r) => r[1]) ?? mx[0]?.host,
    dnsProvider: firstMatch(ns, DNS_HOSTS as Array<[RegExp, string, string]>, (r) => r[1]),
    registrarGuess: firstMatch(ns, DNS_HOSTS as Array<[RegExp, string, string]>, (r) => r[2]),
    spfRecords: dns.txt(domain, 'v=spf1'),
    dmarc: dmarc === undefined ? undefined : { txt: dmarc },
    dkimSelectors: DKIM_PROBES.filter((s) => dns.txt(`${s}._domainkey.${domain}`).some((v) => /(^|;)\s*(v=DKIM1|p=)/i.test(v))).map((selector) => ({ selector })),
    mtaSts: sts === undefined ? {} : { txt: sts },
    tlsRpt: tlsRpt === undefined ? undefined : { txt: tlsRpt },
    mx,
  };
}

/** The kind of a record, so one of ours is compared only with entries doing the same job. */
const kindOf = (type: string, value: string): string => {
  if (type === 'MX') return 'MX';
  const lower = value.toLowerCase();
  for (const prefix of ['v=spf1', 'v=dmarc1', 'v=dkim1']) if (lower.startsWith(prefix)) return prefix;
  return `TXT:${value}`;
};

/**
 * Where a record we asked for stands in DNS: "verified" when published as asked,
 * "conflicting" when the name publishes another value of the same kind instead,
 * else unchanged (the member has not applied it yet, or DNS has not caught up).
 */
export function checkRecord(dns: DnsTable, record: EmailDnsRecordRow): DnsRecordStatus {
  const kind = kindOf(record.type, record.value);
  const found = dns.lookup(record.name, record.type).filter((e) => kindOf(e.type, e.value) === kind);
  const same = (e: DnsEntry) => (record.type === 'MX'
    ? e.value.replace(/\.$/, '').toLowerCase() === record.value.toLowerCase() && (e.priority ?? 0) === (record.priority ?? 0)
    : e.value.replace(/\s+/g, ' ').trim() === record.value);
  if (found.some(same)) return 'verified';
  return found.length ? 'conflicting' : record.status;
}
