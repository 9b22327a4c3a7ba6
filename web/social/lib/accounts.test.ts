import type { SocialAccount } from '../types';
import { HEALTH_LABELS, accountHealth, accountTypeLabel, connectOffer, connectedText, discoveredText, filterAccounts } from './accounts';

it.each([
  ['active', null, 'Connected'],
  ['active', 'Please re-auth soon', 'Connected'],
  ['token_expired', null, 'Re-auth Needed'],
  ['error', 'Provider says: RE-AUTH required', 'Re-auth Needed'],
  ['revoked', 'Permissions were removed', 'Connection Error'],
  ['error', null, 'Connection Error'],
])('status %s with reason %s shows "%s"', (status, statusReason, label) => {
  expect(HEALTH_LABELS[accountHealth({ status, statusReason })]).toBe(label);
});

it.each([
  ['company_page', 'Company Page'],
  ['organization', 'Company Page'],
  ['profile', 'Personal'],
  ['channel', 'Channel'],
  ['group', 'group'],
  ['toString', 'toString'],
])('account type %s reads "%s"', (type, label) => expect(accountTypeLabel(type)).toBe(label));

it('offers to connect a configured platform, says an unconfigured one is not set up, and an unknown one is coming', () => {
  const providers = [{ provider: 'facebook', configured: true }, { provider: 'pinterest', configured: false }];
  expect([connectOffer(providers, 'facebook'), connectOffer(providers, 'pinterest'), connectOffer(providers, 'threads')]).toEqual(['connect', 'not-configured', 'coming-soon']);
});

const account = (id: string, provider: string, status: string, displayName: string, handle: string) =>
  ({ id, provider, status, displayName, handle, accountType: 'page', providerAccountId: id, capabilities: { maxCaptionLength: 1 } }) as SocialAccount;

it('filters by platform, by connected or needing attention, and by name or handle', () => {
  const all = [account('a', 'x', 'active', 'Acme', '@acme'), account('b', 'instagram', 'token_expired', 'Gram', '@acme.gram'), account('c', 'x', 'error', 'Other', '@zed')];
  const ids = (f: Partial<Parameters<typeof filterAccounts>[1]>) => filterAccounts(all, { platform: '', status: '', search: '', ...f }).map((a) => a.id);
  expect(ids({ platform: 'x' })).toEqual(['a', 'c']);
  expect(ids({ status: 'connected' })).toEqual(['a']);
  expect(ids({ status: 'attention' })).toEqual(['b', 'c']);
  expect(ids({ search: ' ACME ' })).toEqual(['a', 'b']);
  expect(ids({ search: 'oth' })).toEqual(['c']);
});

it('counts accounts in words', () => {
  expect(discoveredText('YouTube', 1)).toBe('YouTube returned 1 account — select which to link to Zentrova One.');
  expect(discoveredText('YouTube', 2)).toBe('YouTube returned 2 accounts — select which to link to Zentrova One.');
  expect([connectedText(0), connectedText(1), connectedText(3)]).toEqual(['No accounts connected.', '1 account connected.', '3 accounts connected.']);
});
