import { expect, it } from 'vitest';
import { GROWTH_NAV, activeEntryId, growthRoute, growthScreen, isExternalTarget, safeWebUrl, setGrowthFilterHandoff, takeGrowthFilterHandoff, visibleNav } from './nav';
import { initialCompanyFilters, withFilter, EMPTY_COMPANY_FILTERS, companyFooter } from './company_filters';

/** The app's grant rule: "*", the permission itself, or a pattern ending ".*" whose stem begins it. */
const holder = (held: string[]) => (p: string) => held.some((h) => h === '*' || h === p || (h.endsWith('.*') && p.startsWith(h.slice(0, -1))));
const everyone = visibleNav(holder(['*']));

it.each([
  ['/companies/abc', 'company:abc'],
  ['/campaigns/c-9', 'campaign:c-9'],
  ['/settings/icp', 'settings-icp'],
  ['/settings/data-sources', 'settings-data-sources'],
  ['/', 'dashboard'],
  ['', 'dashboard'],
  ['/companies?icpMin=75', 'companies?icpMin=75'],
  ['/companies/a/b', 'companies/a/b'],
  ['/settings/bad name', 'settings/bad name'],
])('growthRoute(%j) → %j', (path, tab) => {
  expect(growthRoute(path)).toBe(tab);
});

it.each([
  ['companies?icpMin=75', { kind: 'entry', id: 'companies' }],
  ['company:gco-1', { kind: 'company', id: 'gco-1' }],
  ['campaign:c1?x=1', { kind: 'campaign', id: 'c1' }],
  ['settings-icp', { kind: 'entry', id: 'settings-icp' }],
  ['nowhere', { kind: 'entry', id: 'dashboard' }],
  [null, { kind: 'entry', id: 'dashboard' }],
])('tab %j shows %j', (tab, screen) => {
  expect(growthScreen(tab, everyone)).toEqual(screen);
});

it('a member holding only growth.settings.manage sees the three settings entries and an empty main area', () => {
  const nav = visibleNav(holder(['growth.access', 'growth.settings.manage']));
  expect(nav.main).toEqual([]);
  expect(nav.settings.map((e) => e.label)).toEqual(['AI settings', 'Email', 'Data sources']);
  expect(growthScreen('dashboard', nav)).toEqual({ kind: 'none' });
  expect(activeEntryId('settings-email', nav)).toBe('settings-email');
  // A company page opens even when the companies entry is hidden.
  expect(growthScreen('company:x', nav)).toEqual({ kind: 'company', id: 'x' });
});

it('grants by pattern: "growth.*" shows all seventeen entries, "growth.company.*" only Companies', () => {
  const all = visibleNav(holder(['growth.*']));
  expect(all.main.length + all.settings.length).toBe(GROWTH_NAV.length);
  expect(visibleNav(holder(['growth.company.*'])).main.map((e) => e.id)).toEqual(['companies']);
});

it('the hand-off is taken once: the next screen gets it, a later visit starts unfiltered', () => {
  setGrowthFilterHandoff('icpMin=75&stage=READY');
  const first = initialCompanyFilters(takeGrowthFilterHandoff());
  const later = initialCompanyFilters(takeGrowthFilterHandoff());
  expect(first).toEqual({ ...EMPTY_COMPANY_FILTERS, icpMin: '75' });
  expect(later.icpMin).toBe('');
});

it('every filter change returns to page 1; the footer counts one page when there are none', () => {
  expect(withFilter({ filters: EMPTY_COMPANY_FILTERS, page: 3 }, 'q', 'lab')).toEqual({ filters: { ...EMPTY_COMPANY_FILTERS, q: 'lab' }, page: 1 });
  expect(companyFooter(1, 0, 0)).toBe('Page 1 of 1 · 0 companies');
  expect(companyFooter(2, 3, 60)).toBe('Page 2 of 3 · 60 companies');
});

it.each([
  ['https://acme.example/x', undefined, true, 'https://acme.example/x'],
  ['javascript:alert(1)', '_blank', true, null],
  ['file:///etc/passwd', '_blank', true, null],
  ['/companies', undefined, false, null],
])('link %s (target %s): external %s, kept on the anchor as %s', (to, target, external, kept) => {
  expect(isExternalTarget(to, target)).toBe(external);
  if (external) expect(safeWebUrl(to)).toBe(kept);
});
