/** The connectable platforms, account health and type labels, and the filters of the accounts screen. */
import type { SocialAccount, SocialProvider } from '../types';

export interface ConnectablePlatform {
  id: string;
  name: string;
  subtitle: string;
  description: string;
  capabilities: readonly string[];
  permissions: readonly string[];
}

/** In the order the screen shows them. */
export const CONNECTABLE_PLATFORMS: readonly ConnectablePlatform[] = [
  {
    id: 'facebook', name: 'Facebook', subtitle: 'Pages & Groups', description: 'Connect your Facebook Pages and Groups',
    capabilities: ['Publish posts, images, videos and links', 'Schedule content', 'Track performance and engagement', 'Manage multiple Pages and Groups', 'Supports Facebook Ads (read-only analytics)'],
    permissions: ['Read and manage your Pages', 'Publish content on your behalf', 'Access post insights and analytics', 'Manage comments (if enabled)'],
  },
  {
    id: 'instagram', name: 'Instagram', subtitle: 'Business Account', description: 'Connect your Instagram Business account',
    capabilities: ['Publish images, reels and carousels', 'Schedule content', 'Track reach and engagement', 'Requires a linked Facebook Page'],
    permissions: ['Read your professional account', 'Publish content on your behalf', 'Access insights and analytics'],
  },
  {
    id: 'linkedin', name: 'LinkedIn', subtitle: 'Company Page', description: 'Connect your LinkedIn Company Page',
    capabilities: ['Publish text, images and articles', 'Schedule content', 'Track page analytics', 'Manage multiple organisations'],
    permissions: ['Read organisation pages', 'Share content on your behalf', 'Access page analytics'],
  },
  {
    id: 'x', name: 'X (Twitter)', subtitle: 'Business Account', description: 'Connect your X (Twitter) account',
    capabilities: ['Publish posts and threads', 'Schedule content', 'Track engagement metrics'],
    permissions: ['Read your profile', 'Post on your behalf', 'Access analytics'],
  },
  {
    id: 'youtube', name: 'YouTube', subtitle: 'Channel', description: 'Connect your YouTube channel',
    capabilities: ['Upload and publish videos', 'Schedule premieres', 'Track views and engagement'],
    permissions: ['Manage your videos', 'Read channel analytics'],
  },
  {
    id: 'pinterest', name: 'Pinterest', subtitle: 'Business Account', description: 'Connect your Pinterest Business account',
    capabilities: ['Publish pins and boards', 'Schedule content', 'Track saves and clicks'],
    permissions: ['Read boards and pins', 'Create pins on your behalf'],
  },
  {
    id: 'google-business', name: 'Google Business', subtitle: 'Profile', description: 'Connect your Google Business Profile',
    capabilities: ['Publish updates and offers', 'Respond to reviews', 'Track profile views'],
    permissions: ['Manage business profile', 'Read reviews and insights'],
  },
  {
    id: 'threads', name: 'Threads', subtitle: 'Business Account', description: 'Connect your Threads account',
    capabilities: ['Publish text and image posts', 'Schedule content', 'Track engagement'],
    permissions: ['Read profile', 'Post on your behalf'],
  },
];

export function connectablePlatform(id: string): ConnectablePlatform {
  return CONNECTABLE_PLATFORMS.find((p) => p.id === id) ?? CONNECTABLE_PLATFORMS[0]!;
}

export type AccountHealth = 'connected' | 'reauth' | 'error';

export const HEALTH_LABELS: Readonly<Record<AccountHealth, string>> = {
  connected: 'Connected',
  reauth: 'Re-auth Needed',
  error: 'Connection Error',
};

/** `active` is connected; an expired token or a reason mentioning re-auth (any case) needs re-authenticating; the rest is an error. */
export function accountHealth(account: Pick<SocialAccount, 'status' | 'statusReason'>): AccountHealth {
  if (account.status === 'active') return 'connected';
  if (account.status === 'token_expired' || (account.statusReason ?? '').toLowerCase().includes('re-auth')) return 'reauth';
  return 'error';
}

const ACCOUNT_TYPES: Readonly<Record<string, string>> = {
  page: 'Page',
  business: 'Business',
  organization: 'Company Page',
  company_page: 'Company Page',
  channel: 'Channel',
  profile: 'Personal',
  personal: 'Personal',
};

/** The type's label; an unknown type is shown as it came. */
export function accountTypeLabel(type: string): string {
  return Object.hasOwn(ACCOUNT_TYPES, type) ? ACCOUNT_TYPES[type]! : type;
}

/** What the connection panel offers for a platform, by the provider list. */
export type ConnectOffer = 'connect' | 'not-configured' | 'coming-soon';

export function connectOffer(providers: readonly SocialProvider[], platform: string): ConnectOffer {
  const known = providers.find((p) => p.provider === platform);
  if (!known) return 'coming-soon';
  return known.configured ? 'connect' : 'not-configured';
}

export interface AccountFilters {
  platform: string;
  status: '' | 'connected' | 'attention';
  search: string;
}

export const NO_ACCOUNT_FILTERS: AccountFilters = { platform: '', status: '', search: '' };

/** By platform, by connected (`active`) or needing attention (anything else), and by a search of name and handle. */
export function filterAccounts(accounts: readonly SocialAccount[], filters: AccountFilters): SocialAccount[] {
  const needle = filters.search.trim().toLowerCase();
  return accounts.filter(
    (a) =>
      (!filters.platform || a.provider === filters.platform) &&
      (filters.status === '' || (filters.status === 'connected') === (a.status === 'active')) &&
      (!needle || a.displayName.toLowerCase().includes(needle) || (a.handle ?? '').toLowerCase().includes(needle)),
  );
}

/** The accounts' distinct platforms, in the order they first appear. */
export function accountPlatforms(accounts: readonly SocialAccount[]): string[] {
  return [...new Set(accounts.map((a) => a.provider))];
}

const accountsWord = (n: number) => (n === 1 ? 'account' : 'accounts');

export const discoveredText = (platform: string, n: number) => `${platform} returned ${n} ${accountsWord(n)} — select which to link to Zentrova One.`;
export const connectButtonText = (n: number) => `Connect ${n} ${accountsWord(n)}`;
export const connectedText = (n: number) => (n === 0 ? 'No accounts connected.' : `${n} ${accountsWord(n)} connected.`);
