import { useMemo, useState } from 'react';
import { Button, PageHeader } from '@zentrova-one/ui';
import { ListPage, type ListColumn } from '@zentrova-one/kit';
import { usePeople } from '../../app/members';
import { openExternalUrl } from '../../app/bridge';
import { useAppStore } from '../../app/navigation';
import { deviceZoneName } from '../lib/composer';
import { relativeTime, socialPlatformMeta } from '../lib/format';
import { dateAndTimeIn } from '../lib/post_details';
import { contentType, mediaLookup, postPlatforms, postStatusLabel, socialPostTitle } from '../lib/posts';
import { hasSocialPermission } from '../lib/rights';
import { DRAFT_SORTS, NO_STAGE_FILTERS, anyStageFilter, filterStage, sortByStageTime, sortDrafts, stageTime, type DraftSort, type Stage, type StageFilters } from '../lib/stage_posts';
import { useSocialCampaigns, useSocialMedia, useSocialOrganisation, useSocialPermissions, useStagePosts } from '../queries';
import type { SocialPost } from '../types';
import { PostDetails } from './post_details';

const STAGE_TEXT: Record<Stage, { title: string; subtitle: string; search: string; noMatch: string; none: string; noun: string; time: string }> = {
  draft: {
    title: 'Drafts', subtitle: 'Manage your saved drafts and continue editing before publishing.', search: 'Search drafts…',
    noMatch: 'No drafts match this view.', none: 'No drafts match this view.', noun: 'drafts', time: 'Last Edited',
  },
  scheduled: {
    title: 'Scheduled', subtitle: 'View and manage all your scheduled social media posts.', search: 'Search scheduled posts…',
    noMatch: 'No scheduled posts match the current filters.', none: 'Nothing is scheduled — approve a post and pick a time to see it here.', noun: 'scheduled posts', time: 'Scheduled Time',
  },
  published: {
    title: 'Published Posts', subtitle: 'View, analyse and manage all your published social media content.', search: 'Search published posts…',
    noMatch: 'No published posts match the current filters.', none: 'Nothing has been published yet.', noun: 'published posts', time: 'Published Time',
  },
};

export const STAGE_POSTS_TEXT = { ...STAGE_TEXT, create: 'Create Post', platforms: 'All Platforms', campaigns: 'All Campaigns', contentTypes: 'All Content Types', creators: 'All Creators', reset: 'Reset', viewLive: 'View on platform' };

const selectClass = 'h-8 rounded-md border border-border bg-surface px-2 text-sm text-text';
const CONTENT_TYPES = ['Text', 'Image Post', 'Carousel', 'Video'];

/** Drafts, scheduled or published posts on the list kit, with the post details panel beside them. */
export function StagePosts({ stage }: { stage: Stage }) {
  const T = STAGE_TEXT[stage];
  const permissions = useSocialPermissions();
  const posts = useStagePosts(stage);
  const mediaQuery = useSocialMedia();
  const media = useMemo(() => mediaLookup(mediaQuery.data), [mediaQuery.data]);
  const campaigns = useSocialCampaigns().data ?? [];
  const organisation = useSocialOrganisation();
  const zone = organisation.timezone ?? deviceZoneName();
  const [filters, setFilters] = useState<StageFilters>(NO_STAGE_FILTERS);
  const [draftSort, setDraftSort] = useState<DraftSort>('edited');
  const [reversed, setReversed] = useState(false);
  const [open, setOpen] = useState<string | null>(null);
  const all = useMemo(() => posts.data ?? [], [posts.data]);
  const people = usePeople(useMemo(() => all.map((p) => p.ownerId), [all]));
  const rows = useMemo(() => {
    const kept = filterStage(all, filters, media, stage);
    return stage === 'draft' ? sortDrafts(kept, draftSort) : sortByStageTime(kept, stage, reversed);
  }, [all, filters, media, stage, draftSort, reversed]);
  const set = (key: keyof StageFilters) => (value: string) => setFilters((f) => ({ ...f, [key]: value }));
  const platforms = useMemo(() => [...new Set(all.flatMap(postPlatforms))].sort(), [all]);
  const creators = useMemo(() => [...new Set(all.map((p) => p.ownerId))].sort((a, b) => people.name(a).localeCompare(people.name(b))), [all, people]);

  const timeCell = (p: SocialPost) => {
    if (stage === 'draft') return <span title={new Date(p.updatedAt).toLocaleString()}>{relativeTime(p.updatedAt)}</span>;
    const at = stageTime(p, stage);
    if (!at) return '—';
    const { date, time } = dateAndTimeIn(at, zone);
    return `${date} ${time}`;
  };
  const columns: ListColumn<SocialPost>[] = [
    {
      key: 'post', header: 'Post',
      cell: (p) => (
        <div className="min-w-0">
          <p className="truncate font-medium">{socialPostTitle(p)}</p>
          <p className="truncate text-xs text-text-secondary">{p.versions[0]?.caption || p.notes || `v${p.currentVersion}`}</p>
        </div>
      ),
    },
    {
      key: 'platforms', header: 'Platforms',
      cell: (p) => postPlatforms(p).map((x) => socialPlatformMeta(x).label).join(', ') || '—',
    },
    { key: 'campaign', header: 'Campaign', cell: (p) => p.campaign?.name ?? '—' },
    { key: 'type', header: 'Content Type', cell: (p) => contentType(p, media) },
    {
      key: 'time',
      header: stage === 'draft' ? T.time : <button type="button" className="font-medium" onClick={() => setReversed((r) => !r)}>{T.time}</button>,
      cell: timeCell,
    },
    ...(stage === 'published'
      ? [{
          key: 'live', header: '',
          cell: (p: SocialPost) => {
            const live = p.targets.find((t) => t.providerPostUrl)?.providerPostUrl;
            return live ? <button type="button" className="text-primary underline" onClick={(e) => { e.stopPropagation(); void openExternalUrl(live); }}>{STAGE_POSTS_TEXT.viewLive}</button> : null;
          },
        }]
      : [{ key: 'status', header: 'Status', cell: (p: SocialPost) => postStatusLabel(p.status) }]),
    { key: 'owner', header: 'Created By', cell: (p) => people.name(p.ownerId) },
  ];

  const toolbar = (
    <div className="mb-3 flex flex-wrap items-center gap-2">
      <input aria-label={T.search} placeholder={T.search} value={filters.search} onChange={(e) => set('search')(e.target.value)} className={`${selectClass} w-56`} />
      <select aria-label={STAGE_POSTS_TEXT.platforms} value={filters.platform} onChange={(e) => set('platform')(e.target.value)} className={selectClass}>
        <option value="">{STAGE_POSTS_TEXT.platforms}</option>
        {platforms.map((p) => <option key={p} value={p}>{socialPlatformMeta(p).label}</option>)}
      </select>
      <select aria-label={STAGE_POSTS_TEXT.campaigns} value={filters.campaign} onChange={(e) => set('campaign')(e.target.value)} className={selectClass}>
        <option value="">{STAGE_POSTS_TEXT.campaigns}</option>
        {campaigns.map((c) => <option key={c.id} value={c.id}>{c.name}</option>)}
      </select>
      <select aria-label={STAGE_POSTS_TEXT.contentTypes} value={filters.contentType} onChange={(e) => set('contentType')(e.target.value)} className={selectClass}>
        <option value="">{STAGE_POSTS_TEXT.contentTypes}</option>
        {CONTENT_TYPES.map((t) => <option key={t} value={t}>{t}</option>)}
      </select>
      <select aria-label={STAGE_POSTS_TEXT.creators} value={filters.creator} onChange={(e) => set('creator')(e.target.value)} className={selectClass}>
        <option value="">{STAGE_POSTS_TEXT.creators}</option>
        {creators.map((id) => <option key={id} value={id}>{people.name(id)}</option>)}
      </select>
      {stage === 'draft' && (
        <select aria-label="Sort" value={draftSort} onChange={(e) => setDraftSort(e.target.value as DraftSort)} className={selectClass}>
          {DRAFT_SORTS.map((s) => <option key={s.id} value={s.id}>{s.label}</option>)}
        </select>
      )}
      {anyStageFilter(filters) && <Button variant="ghost" size="sm" onClick={() => setFilters(NO_STAGE_FILTERS)}>{STAGE_POSTS_TEXT.reset}</Button>}
    </div>
  );

  return (
    <div className="flex flex-col gap-2">
      <PageHeader title={<div><h1 className="text-xl font-semibold">{T.title}</h1><p className="text-sm text-text-secondary">{T.subtitle}</p></div>}>
        {hasSocialPermission(permissions, 'social.post.create') && <Button onClick={() => useAppStore.getState().setSocialTab('compose')}>{STAGE_POSTS_TEXT.create}</Button>}
      </PageHeader>
      <ListPage
        rows={rows}
        columns={columns}
        rowKey={(p) => p.id}
        label={T.title}
        pager={stage === 'draft' ? 'four-and-last' : 'all-or-window'}
        summary={(first, last, n) => (n === 0 ? `Showing 0 of 0 ${T.noun}` : `Showing ${first}–${last} of ${n} ${T.noun}`)}
        perPage={10}
        perPageOptions={[10, 20, 50]}
        resetKey={filters}
        toolbar={toolbar}
        empty={<p className="py-8 text-center text-sm text-text-secondary">{anyStageFilter(filters) ? T.noMatch : T.none}</p>}
        loading={posts.isPending}
        error={posts.isError ? { message: posts.error.message, onRetry: () => void posts.refetch() } : null}
        onRowClick={(p) => setOpen(p.id)}
        activeKey={open}
        aside={open ? <PostDetails postId={open} onClose={() => setOpen(null)} /> : undefined}
      />
    </div>
  );
}

export const SocialDrafts = () => <StagePosts stage="draft" />;
export const SocialScheduled = () => <StagePosts stage="scheduled" />;
export const SocialPublished = () => <StagePosts stage="published" />;
