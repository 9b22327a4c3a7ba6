import { detectionLines, statusTone } from './domains';

describe('statusTone', () => {
  it.each([
    ['verified', 'success'], ['failed', 'error'], ['conflicting', 'error'], ['pending', 'secondary'], ['proposed', 'secondary'], ['applied', 'secondary'],
  ])('%s → %s', (status, tone) => expect(statusTone(status)).toBe(tone));
});

describe('detectionLines', () => {
  it('reads an empty detection with the fallback texts and no MX line', () => {
    expect(detectionLines({ spfRecords: [], dkimSelectors: [], mtaSts: {}, mx: [] })).toEqual([
      ['MX provider: ', 'none'], ['DNS provider: ', 'unknown'], ['Registrar (guess): ', 'unknown — ask your admin'], ['SPF: ', 'none'],
      ['DMARC: ', 'none'], ['DKIM selectors: ', 'none found'], ['MTA-STS: ', 'none'], ['TLS-RPT: ', 'none'],
    ]);
  });

  it('reads a full detection, MX hosts with their priorities', () => {
    expect(Object.fromEntries(detectionLines({
      mxProvider: 'Google Workspace', dnsProvider: 'Cloudflare', registrarGuess: 'Namecheap', spfRecords: ['v=spf1 a', 'v=spf1 b'], dmarc: { txt: 'v=DMARC1' },
      dkimSelectors: [{ selector: 'google' }, { selector: 's1' }], mtaSts: { txt: 'v=STSv1' }, tlsRpt: { txt: 'v=TLSRPTv1' },
      mx: [{ host: 'aspmx.l.google.com', priority: 1 }, { host: 'alt1.aspmx.l.google.com', priority: 5 }],
    }))).toEqual({
      'MX provider: ': 'Google Workspace', 'DNS provider: ': 'Cloudflare', 'Registrar (guess): ': 'Namecheap', 'SPF: ': '2 record(s)', 'DMARC: ': 'present',
      'DKIM selectors: ': 'google, s1', 'MTA-STS: ': 'present', 'TLS-RPT: ': 'present', 'MX: ': 'aspmx.l.google.com (1), alt1.aspmx.l.google.com (5)',
    });
  });
});
