/** The social engine's side navigation: entries, who sees them, and which screen shows. */
import { navigationAllows } from './rights';

export interface SocialNavEntry {
  id: string;
  label: string;
  permissions: readonly string[];
  children?: readonly SocialNavEntry[];
}

const entry = (id: string, label: string, ...permissions: string[]): SocialNavEntry => ({ id, label, permissions });

export const SOCIAL_NAV: readonly SocialNavEntry[] = [
  entry('overview', 'Workspace', 'social.dashboard.view'),
  entry('calendar', 'Calendar', 'social.post.view'),
  {
    id: 'content', label: 'Content', permissions: ['social.post.view'],
    children: [
      entry('posts', 'All Posts', 'social.post.view'),
      entry('compose', 'Compose', 'social.post.create'),
      entry('drafts', 'Drafts', 'social.post.view'),
      entry('scheduled', 'Scheduled', 'social.post.view'),
      entry('published', 'Published', 'social.post.view'),
    ],
  },
  entry('approvals', 'Approvals', 'social.post.approve', 'social.post.view'),
  entry('campaigns', 'Campaigns', 'social.campaign.view'),
  entry('ideas', 'Content Ideas', 'social.idea.view'),
  entry('inbox', 'Social Inbox', 'social.inbox.view'),
  entry('brand', 'Brand Visibility', 'social.brand.view'),
  entry('analytics', 'Analytics', 'social.analytics.view'),
  entry('media', 'Media Library', 'social.media.view'),
  entry('accounts', 'Social Accounts', 'social.account.view'),
];

const passes = (permissions: readonly string[], e: SocialNavEntry) => e.permissions.some((p) => navigationAllows(permissions, p));

/** The entries the member sees: a group with the children that pass, hidden when none does. */
export function visibleNav(permissions: readonly string[]): SocialNavEntry[] {
  const out: SocialNavEntry[] = [];
  for (const e of SOCIAL_NAV) {
    if (e.children) {
      const children = e.children.filter((c) => passes(permissions, c));
      if (children.length) out.push({ ...e, children });
    } else if (passes(permissions, e)) out.push(e);
  }
  return out;
}

export const leavesOf = (entries: readonly SocialNavEntry[]): SocialNavEntry[] => entries.flatMap((e) => (e.children ? [...e.children] : [e]));

/** The screen shown: the visible leaf named by the tab, else the first visible leaf; null when none. */
export function shownTab(entries: readonly SocialNavEntry[], tab: string | null): string | null {
  const leaves = leavesOf(entries);
  return (leaves.find((l) => l.id === tab) ?? leaves[0])?.id ?? null;
}

/** Conversations not yet resolved, for the inbox badge. */
export const openConversationCount = (conversations: ReadonlyArray<{ status: string }> | undefined): number => (conversations ?? []).filter((c) => c.status !== 'resolved').length;
