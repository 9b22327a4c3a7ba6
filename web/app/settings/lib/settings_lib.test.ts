import { downloadPercent, formatMegabytes } from './megabytes';
import { sessionDeviceLabel } from './session_device_label';
import { shownSection, visibleTabs } from './settings_tabs';

describe('the label of a signed-in session', () => {
  it.each([
    [{ deviceName: 'Work laptop', userAgent: 'Mozilla/5.0 (Windows NT 10.0) Chrome/120' }, 'Work laptop'],
    [{ userAgent: 'zentrova-one/1.3.9' }, 'Desktop app'],
    [{ userAgent: 'Zentrova One' }, 'Desktop app'],
    [{ userAgent: 'Mozilla/5.0 (Windows NT 10.0; Win64) AppleWebKit/537.36 Chrome/120 Safari/537.36 Edg/120' }, 'Edge (Windows)'],
    [{ userAgent: 'Mozilla/5.0 (X11; Linux x86_64) Chrome/120 Safari/537.36 OPR/105' }, 'Opera (Linux)'],
    [{ userAgent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0; rv:121.0) Gecko/20100101 Firefox/121.0' }, 'Firefox (macOS)'],
    [{ userAgent: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/120 Safari/537.36' }, 'Chrome (Windows)'],
    [{ userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) Version/17.0 Mobile Safari/604.1' }, 'Safari (iOS)'],
    [{ userAgent: 'Chrome/120' }, 'Chrome'],
    [{ userAgent: 'curl/8.4.0 (x86_64-pc-linux-gnu) libcurl/8.4.0 extra' }, 'curl/8.4.0 (x86_64-pc-linux-gnu) libcurl/8.4.0'],
    [{ userAgent: null }, 'Unknown device'],
    [{ deviceName: '  ', userAgent: '' }, 'Unknown device'],
  ])('%o is listed as %s', (session, label) => expect(sessionDeviceLabel(session)).toBe(label));
});

describe('settings sections', () => {
  const ids = (granted: string[]) => visibleTabs((p) => granted.includes(p)).map((t) => t.id);

  it('hides company and integrations without the organisation settings right, and migration without the integration right', () => {
    expect(ids([])).toEqual(['account', 'appearance', 'notifications', 'shortcuts', 'privacy', 'devices', 'sessions', 'meetings', 'about']);
    expect(ids(['admin.organization.settings'])).toContain('integrations');
    expect(ids(['hrms.integration.view'])).toEqual(expect.arrayContaining(['migration']));
  });

  it.each([
    [null, 'account'],
    ['developer', 'account'],
    ['sessions', 'sessions'],
    ['company', 'account'],
  ])('stored section %s shows %s for a member', (stored, shown) => {
    expect(shownSection(stored, visibleTabs(() => false))).toBe(shown);
  });
});

describe('download sizes', () => {
  it.each([
    [0, '0 MB'],
    [524_288, '0.5 MB'],
    [5 * 1_048_576, '5.0 MB'],
    [9.99 * 1_048_576, '10 MB'],
    [123.4 * 1_048_576, '123 MB'],
  ])('%d bytes read %s', (bytes, text) => expect(formatMegabytes(bytes)).toBe(text));

  it('rounds the percentage and never passes 100', () => {
    expect(downloadPercent(1, 3)).toBe(33);
    expect(downloadPercent(12, 10)).toBe(100);
  });
});
