/** The All Posts list: its filters, the date of a post and the CSV of the filtered rows. */
import { buildCsv, fold } from '@zentrova-one/kit';
import type { SocialPost } from '../types';
import { allPostsContentType, postPlatforms, postStatusLabel, socialPostTitle, type MediaLookup } from './posts';
import { socialPlatformMeta } from './format';

export interface AllPostsFilters {
  search: string;
  platform: string;
  contentType: string;
  status: string;
}

export const NO_FILTERS: AllPostsFilters = { search: '', platform: '', contentType: '', status: '' };
export const anyFilter = (f: AllPostsFilters) => Object.values(f).some((v) => v !== '');

/** A post's date: its schedule, else its publication. */
export const postDate = (post: SocialPost): string | null => post.scheduledAt ?? post.publishedAt ?? null;

export function filterPosts(posts: readonly SocialPost[], f: AllPostsFilters, media: MediaLookup): SocialPost[] {
  const q = fold(f.search).trim();
  return posts.filter((p) => {
    if (f.status && p.status !== f.status) return false;
    if (f.platform && !postPlatforms(p).includes(f.platform)) return false;
    if (f.contentType && allPostsContentType(p, media) !== f.contentType) return false;
    if (q && ![p.title, p.versions[0]?.caption, p.campaign?.name].some((t) => fold(t).includes(q))) return false;
    return true;
  });
}

/** The platforms offered by the filter: the posts' providers, sorted. */
export const platformChoices = (posts: readonly SocialPost[]): string[] => [...new Set(posts.flatMap(postPlatforms))].sort();

export function postsCsv(posts: readonly SocialPost[], media: MediaLookup): string {
  return buildCsv(
    ['Title', 'Platforms', 'Campaign', 'Content Type', 'Status', 'Scheduled / Published', 'Likes', 'Comments', 'Shares', 'Created By'],
    posts.map((p) => [
      socialPostTitle(p), postPlatforms(p).map((x) => socialPlatformMeta(x).label).join(', '), p.campaign?.name ?? '', allPostsContentType(p, media),
      postStatusLabel(p.status), postDate(p) ?? '', '', '', '', p.ownerId,
    ]),
  );
}
