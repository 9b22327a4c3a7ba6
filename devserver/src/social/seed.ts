/** Every organisation starts with four connected accounts of different caption limits and a few posts. */
import type { Store } from '../core/store.ts';
import type { SocialAccountRecord } from './records.ts';

const ACCOUNTS: Array<Omit<SocialAccountRecord, 'id' | 'organisationId' | 'providerAccountId'>> = [
  { provider: 'x', displayName: 'Company on X', handle: '@company', accountType: 'profile', status: 'active', statusReason: null, avatarUrl: null, lastSyncAt: null, capabilities: { maxCaptionLength: 280 } },
  { provider: 'linkedin', displayName: 'Company Page', handle: 'company', accountType: 'company_page', status: 'active', statusReason: null, avatarUrl: null, lastSyncAt: null, capabilities: { maxCaptionLength: 3000 } },
  { provider: 'facebook', displayName: 'Company on Facebook', handle: 'company', accountType: 'page', status: 'active', statusReason: null, avatarUrl: null, lastSyncAt: null, capabilities: { maxCaptionLength: 63206 } },
  { provider: 'instagram', displayName: 'company.gram', handle: '@company.gram', accountType: 'business', status: 'token_expired', statusReason: 'Sign in again to keep publishing', avatarUrl: null, lastSyncAt: null, capabilities: { maxCaptionLength: 2200 } },
];

export function seedSocial(store: Store): void {
  for (const organisation of store.organisations.list()) {
    const tag = organisation.id.slice(0, 4);
    ACCOUNTS.forEach((account, i) => {
      store.socialAccounts.insert({ ...account, id: `sac-${account.provider}-${tag}`, organisationId: organisation.id, providerAccountId: `${account.provider}-${1000 + i}` });
    });
  }
}
