import { useMemo, useState } from 'react';
import { Button, PageHeader } from '@zentrova-one/ui';
import { CSV_TYPE, ListPage, type ListColumn } from '@zentrova-one/kit';
import { useAppStore } from '../../app/navigation';
import { saveBlobToDisk } from '../../app/files';
import { NO_FILTERS, anyFilter, filterPosts, platformChoices, postDate, postsCsv, type AllPostsFilters } from '../lib/all_posts';
import { socialPlatformMeta } from '../lib/format';
import { allPostsContentType, mediaLookup, postPlatforms, postStatusLabel, socialPostTitle, statusFilterOptions } from '../lib/posts';
import { hasSocialPermission } from '../lib/rights';
import { useAllPosts, useSocialMedia, useSocialPermissions } from '../queries';
import type { SocialPost } from '../types';
import { PostDetails } from './post_details';

export const ALL_POSTS_TEXT = {
  title: 'All Posts',
  subtitle: 'Manage, search and track all your social media content in one place.',
  create: 'Create Post',
  export: 'Export',
  search: 'Search posts…',
  platforms: 'All Platforms',
  contentTypes: 'All Content Types',
  statuses: 'All Status',
  reset: 'Reset',
  noMatch: 'No posts match the current filters.',
  none: 'No posts in this view.',
  summary: (first: number, last: number, n: number) => (n === 0 ? 'Showing 0 of 0 posts' : `Showing ${first}–${last} of ${n} posts`),
};

const selectClass = 'h-8 rounded-md border border-border bg-surface px-2 text-sm text-text';
const CONTENT_TYPES = ['Text Post', 'Image Post', 'Video'];

/** Date and "hh:mm" of a time, in the device's zone. */
function when(at: string | null): string {
  if (!at) return '—';
  const d = new Date(at);
  return `${d.toLocaleDateString(undefined, { day: 'numeric', month: 'short', year: 'numeric' })} ${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
}

function Platforms({ post }: { post: SocialPost }) {
  const all = postPlatforms(post);
  if (all.length === 0) return <>—</>;
  return (
    <span className="flex flex-wrap gap-1">
      {all.slice(0, 3).map((p) => (
        <span key={p} className="rounded px-1.5 text-xs text-white" style={{ backgroundColor: socialPlatformMeta(p).color }}>{socialPlatformMeta(p).label}</span>
      ))}
      {all.length > 3 && <span className="text-xs text-text-secondary">+{all.length - 3}</span>}
    </span>
  );
}

/** Every post of the organisation in every status, with filters, paging and the CSV export. */
export function AllPosts() {
  const permissions = useSocialPermissions();
  const posts = useAllPosts();
  const mediaQuery = useSocialMedia();
  const media = useMemo(() => mediaLookup(mediaQuery.data), [mediaQuery.data]);
  const [filters, setFilters] = useState<AllPostsFilters>(NO_FILTERS);
  const [open, setOpen] = useState<string | null>(null);
  const all = useMemo(() => posts.data ?? [], [posts.data]);
  const rows = useMemo(() => filterPosts(all, filters, media), [all, filters, media]);
  const set = (key: keyof AllPostsFilters) => (value: string) => setFilters((f) => ({ ...f, [key]: value }));

  const columns: ListColumn<SocialPost>[] = [
    {
      key: 'post', header: 'Post',
      cell: (p) => (
        <div className="min-w-0">
          <p className="truncate font-medium">{socialPostTitle(p)}</p>
          <p className="truncate text-xs text-text-secondary">{p.versions[0]?.caption || p.notes || ''}</p>
        </div>
      ),
    },
    { key: 'platforms', header: 'Platforms', cell: (p) => <Platforms post={p} /> },
    { key: 'type', header: 'Content Type', cell: (p) => allPostsContentType(p, media) },
    { key: 'status', header: 'Status', cell: (p) => postStatusLabel(p.status) },
    { key: 'time', header: 'Scheduled Time', cell: (p) => when(postDate(p)) },
  ];

  const exportCsv = () => {
    const today = new Date();
    const date = `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, '0')}-${String(today.getDate()).padStart(2, '0')}`;
    void saveBlobToDisk(new Blob([postsCsv(rows, media)], { type: CSV_TYPE }), `posts-${date}.csv`);
  };

  const toolbar = (
    <div className="mb-3 flex flex-wrap items-center gap-2">
      <input aria-label={ALL_POSTS_TEXT.search} placeholder={ALL_POSTS_TEXT.search} value={filters.search} onChange={(e) => set('search')(e.target.value)} className={`${selectClass} w-56`} />
      <select aria-label={ALL_POSTS_TEXT.platforms} value={filters.platform} onChange={(e) => set('platform')(e.target.value)} className={selectClass}>
        <option value="">{ALL_POSTS_TEXT.platforms}</option>
        {platformChoices(all).map((p) => <option key={p} value={p}>{p.charAt(0).toUpperCase() + p.slice(1)}</option>)}
      </select>
      <select aria-label={ALL_POSTS_TEXT.contentTypes} value={filters.contentType} onChange={(e) => set('contentType')(e.target.value)} className={selectClass}>
        <option value="">{ALL_POSTS_TEXT.contentTypes}</option>
        {CONTENT_TYPES.map((t) => <option key={t} value={t}>{t}</option>)}
      </select>
      <select aria-label={ALL_POSTS_TEXT.statuses} value={filters.status} onChange={(e) => set('status')(e.target.value)} className={selectClass}>
        <option value="">{ALL_POSTS_TEXT.statuses}</option>
        {statusFilterOptions(true).map((o) => <option key={o.value} value={o.value}>{o.label}</option>)}
      </select>
      {anyFilter(filters) && <Button variant="ghost" size="sm" onClick={() => setFilters(NO_FILTERS)}>{ALL_POSTS_TEXT.reset}</Button>}
    </div>
  );

  return (
    <div className="flex flex-col gap-2">
      <PageHeader title={<div><h1 className="text-xl font-semibold">{ALL_POSTS_TEXT.title}</h1><p className="text-sm text-text-secondary">{ALL_POSTS_TEXT.subtitle}</p></div>}>
        <Button variant="secondary" onClick={exportCsv} disabled={rows.length === 0}>{ALL_POSTS_TEXT.export}</Button>
        {hasSocialPermission(permissions, 'social.post.create') && <Button onClick={() => useAppStore.getState().setSocialTab('compose')}>{ALL_POSTS_TEXT.create}</Button>}
      </PageHeader>
      <ListPage
        rows={rows}
        columns={columns}
        rowKey={(p) => p.id}
        label={ALL_POSTS_TEXT.title}
        pager="all-or-window"
        summary={ALL_POSTS_TEXT.summary}
        perPage={10}
        perPageOptions={[10, 20, 50]}
        resetKey={filters}
        toolbar={toolbar}
        empty={<p className="py-8 text-center text-sm text-text-secondary">{anyFilter(filters) ? ALL_POSTS_TEXT.noMatch : ALL_POSTS_TEXT.none}</p>}
        loading={posts.isPending}
        error={posts.isError ? { message: posts.error.message, onRetry: () => void posts.refetch() } : null}
        onRowClick={(p) => setOpen(p.id)}
        activeKey={open}
        aside={open ? <PostDetails postId={open} onClose={() => setOpen(null)} /> : undefined}
      />
    </div>
  );
}
