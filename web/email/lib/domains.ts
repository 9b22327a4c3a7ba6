// What the domains tab shows of a domain and of its DNS detection.
import type { EmailDnsDetection } from '../types';

export const DOMAINS_TEXT = {
  card: 'Email domains',
  placeholder: 'example.com',
  add: 'Add domain',
  detailSuffix: ' — verification & DNS',
  verifyBox: 'Verify ownership — add this TXT record at your DNS provider, then verify:',
  copy: 'Copy',
  verify: 'Verify now',
  detect: ' Detect DNS',
  detected: 'Detected configuration',
  propose: 'Generate mail records (MX, SPF, DKIM, DMARC)',
  reconcile: 'Re-check applied records',
  recordsNote: 'DNS records — apply them at your DNS provider, then confirm here. Existing MX/SPF/DKIM are never replaced automatically.',
  markApplied: 'Mark applied',
} as const;

export type PillTone = 'success' | 'error' | 'secondary';

/** Green for anything verified, red for a failed domain or a conflicting record, neutral otherwise. */
export function statusTone(status: string): PillTone {
  if (status === 'verified') return 'success';
  return status === 'failed' || status === 'conflicting' ? 'error' : 'secondary';
}

/** The lines of the "Detected configuration" box, in order; "MX: " only when DNS lists MX hosts. */
export function detectionLines(d: EmailDnsDetection): Array<[string, string]> {
  const lines: Array<[string, string]> = [
    ['MX provider: ', d.mxProvider || 'none'],
    ['DNS provider: ', d.dnsProvider || 'unknown'],
    ['Registrar (guess): ', d.registrarGuess || 'unknown — ask your admin'],
    ['SPF: ', d.spfRecords?.length ? `${d.spfRecords.length} record(s)` : 'none'],
    ['DMARC: ', d.dmarc ? 'present' : 'none'],
    ['DKIM selectors: ', d.dkimSelectors?.length ? d.dkimSelectors.map((s) => s.selector).join(', ') : 'none found'],
    ['MTA-STS: ', d.mtaSts?.txt ? 'present' : 'none'],
    ['TLS-RPT: ', d.tlsRpt ? 'present' : 'none'],
  ];
  if (d.mx?.length) lines.push(['MX: ', d.mx.map((m) => `${m.host} (${m.priority})`).join(', ')]);
  return lines;
}
