import { Button, Card, CardHeader, CardTitle, ErrorState, ListSkeleton, PageHeader } from '@zentrova-one/ui';
import { StatTile } from '@zentrova-one/kit';
import { useAppStore } from '../../app/navigation';
import { overviewFigures } from '../lib/overview';
import { postStatusLabel } from '../lib/posts';
import { socialPlatformMeta } from '../lib/format';
import { navigationAllows } from '../lib/rights';
import { useAnalyticsOverview, useRecentPosts, useSocialAccounts, useSocialOverview, useSocialPermissions } from '../queries';

export const OVERVIEW_TEXT = {
  title: 'Social Engine Workspace',
  subtitle: 'Plan, create, publish and analyse your social media content across all platforms.',
  create: 'Create Post',
  totalPosts: 'Total Posts',
  allStatuses: 'all statuses',
  reach: 'Total Reach',
  engagement: 'Total Engagement',
  clicks: 'Link Clicks',
  last30: 'last 30 days',
  accounts: (n: number) => `Connected Accounts (${n})`,
  manage: 'Manage Accounts',
  noAccounts: 'No accounts connected yet.',
  recent: 'Recent Posts',
  noPosts: 'No posts yet.',
  upcoming: 'Upcoming Posts',
  nothingScheduled: 'Nothing scheduled.',
  health: 'Publishing Health',
  untitled: 'Untitled',
};

const open = (tab: string) => useAppStore.getState().setSocialTab(tab);
const number = (n: number) => n.toLocaleString();

/** The Workspace overview: post counts, reach and engagement, accounts, recent and upcoming posts, publishing health. */
export function SocialOverview() {
  const permissions = useSocialPermissions();
  const overview = useSocialOverview();
  const accounts = useSocialAccounts();
  const analytics = useAnalyticsOverview(navigationAllows(permissions, 'social.analytics.view'));
  const recent = useRecentPosts();

  if (overview.isPending) return <ListSkeleton rows={4} />;
  if (overview.isError) return <ErrorState message={overview.error.message} onRetry={() => void overview.refetch()} />;
  const figures = overviewFigures(overview.data, analytics.data);
  const accountList = accounts.data ?? [];

  return (
    <div className="flex flex-col gap-4">
      <PageHeader title={<div><h1 className="text-xl font-semibold">{OVERVIEW_TEXT.title}</h1><p className="text-sm text-text-secondary">{OVERVIEW_TEXT.subtitle}</p></div>}>
        <Button onClick={() => open('compose')}>{OVERVIEW_TEXT.create}</Button>
      </PageHeader>
      <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-4">
        <StatTile label={OVERVIEW_TEXT.totalPosts} value={number(figures.totalPosts)} note={OVERVIEW_TEXT.allStatuses} />
        <StatTile label={OVERVIEW_TEXT.reach} value={number(figures.reach)} note={OVERVIEW_TEXT.last30} />
        <StatTile label={OVERVIEW_TEXT.engagement} value={number(figures.engagement)} note={OVERVIEW_TEXT.last30} />
        <StatTile label={OVERVIEW_TEXT.clicks} value={number(figures.clicks)} note={OVERVIEW_TEXT.last30} />
      </div>
      <div className="grid gap-4 lg:grid-cols-2">
        <Card>
          <CardHeader>
            <CardTitle>{OVERVIEW_TEXT.accounts(accountList.length)}</CardTitle>
            <Button variant="secondary" size="sm" onClick={() => open('accounts')}>{OVERVIEW_TEXT.manage}</Button>
          </CardHeader>
          {accountList.length === 0 ? (
            <p className="text-sm text-text-secondary">{OVERVIEW_TEXT.noAccounts}</p>
          ) : (
            <ul className="flex flex-col gap-2 text-sm">
              {accountList.map((a) => (
                <li key={a.id} className="flex items-center gap-2">
                  <span aria-hidden className={a.status === 'active' ? 'size-2 rounded-full bg-success' : 'size-2 rounded-full bg-error'} />
                  <span style={{ color: socialPlatformMeta(a.provider).color }}>{socialPlatformMeta(a.provider).label}</span>
                  <span className="text-text">{a.displayName}</span>
                </li>
              ))}
            </ul>
          )}
        </Card>
        <Card>
          <CardHeader><CardTitle>{OVERVIEW_TEXT.health}</CardTitle></CardHeader>
          <p className="text-sm">{figures.health}</p>
          <ul className="mt-2 text-sm text-error">
            {overview.data.recentFailures.map((f) => <li key={f.id}>{`${f.account.displayName}: ${f.lastError || 'failed'}`}</li>)}
          </ul>
        </Card>
        <Card>
          <CardHeader><CardTitle>{OVERVIEW_TEXT.recent}</CardTitle></CardHeader>
          {(recent.data ?? []).length === 0 ? (
            <p className="text-sm text-text-secondary">{OVERVIEW_TEXT.noPosts}</p>
          ) : (
            <ul className="flex flex-col gap-2 text-sm">
              {recent.data!.slice(0, 6).map((p) => (
                <li key={p.id} className="flex items-center justify-between gap-2">
                  <span className="truncate">{p.title || p.versions[0]?.caption?.slice(0, 50) || OVERVIEW_TEXT.untitled}</span>
                  <span className="shrink-0 text-text-secondary">{new Date(p.updatedAt).toLocaleString()} · {postStatusLabel(p.status)}</span>
                </li>
              ))}
            </ul>
          )}
        </Card>
        <Card>
          <CardHeader><CardTitle>{OVERVIEW_TEXT.upcoming}</CardTitle></CardHeader>
          {overview.data.upcoming.length === 0 ? (
            <p className="text-sm text-text-secondary">{OVERVIEW_TEXT.nothingScheduled}</p>
          ) : (
            <ul className="flex flex-col gap-2 text-sm">
              {overview.data.upcoming.map((p) => (
                <li key={p.id} className="flex items-center justify-between gap-2">
                  <span className="truncate">{p.title || OVERVIEW_TEXT.untitled}</span>
                  <span className="shrink-0 text-text-secondary">{p.targets.map((t) => t.account?.provider ?? t.provider).join(', ')} · scheduled</span>
                </li>
              ))}
            </ul>
          )}
        </Card>
      </div>
    </div>
  );
}
