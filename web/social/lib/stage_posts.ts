/** The drafts, scheduled and published lists: their filters and orders. */
import { fold } from '@zentrova-one/kit';
import type { SocialPost } from '../types';
import { contentType, postPlatforms, type MediaLookup } from './posts';

export type Stage = 'draft' | 'scheduled' | 'published';

export interface StageFilters {
  search: string;
  platform: string;
  campaign: string;
  contentType: string;
  creator: string;
}

export const NO_STAGE_FILTERS: StageFilters = { search: '', platform: '', campaign: '', contentType: '', creator: '' };
export const anyStageFilter = (f: StageFilters) => Object.values(f).some((v) => v !== '');

/** Drafts search title and caption; the scheduled and published lists the campaign's name as well. */
export function filterStage(posts: readonly SocialPost[], f: StageFilters, media: MediaLookup, stage: Stage): SocialPost[] {
  const q = fold(f.search).trim();
  return posts.filter((p) => {
    if (f.platform && !postPlatforms(p).includes(f.platform)) return false;
    if (f.campaign && (p.campaignId ?? p.campaign?.id) !== f.campaign) return false;
    if (f.contentType && contentType(p, media) !== f.contentType) return false;
    if (f.creator && p.ownerId !== f.creator) return false;
    const searched = [p.title, p.versions[0]?.caption, stage === 'draft' ? null : p.campaign?.name];
    return !q || searched.some((t) => fold(t).includes(q));
  });
}

export type DraftSort = 'edited' | 'created' | 'title';
export const DRAFT_SORTS: Array<{ id: DraftSort; label: string }> = [
  { id: 'edited', label: 'Last edited' },
  { id: 'created', label: 'Recently created' },
  { id: 'title', label: 'Title A–Z' },
];

/** Last edited or created newest first; by title A–Z with untitled drafts first. */
export function sortDrafts(posts: readonly SocialPost[], sort: DraftSort): SocialPost[] {
  const rows = [...posts];
  if (sort === 'edited') return rows.sort((x, y) => y.updatedAt.localeCompare(x.updatedAt));
  if (sort === 'created') return rows.sort((x, y) => y.createdAt.localeCompare(x.createdAt));
  return rows.sort((x, y) => (x.title?.trim() ?? '').localeCompare(y.title?.trim() ?? '', undefined, { sensitivity: 'base' }));
}

/** The time a stage list orders by: the schedule, or the publication (else the schedule). */
export const stageTime = (p: SocialPost, stage: Stage): string | null => (stage === 'published' ? p.publishedAt ?? p.scheduledAt ?? null : p.scheduledAt ?? null);

/** Scheduled posts earliest first, published newest first; `reversed` turns either round. */
export function sortByStageTime(posts: readonly SocialPost[], stage: Stage, reversed: boolean): SocialPost[] {
  const sign = (stage === 'published' ? -1 : 1) * (reversed ? -1 : 1);
  return [...posts].sort((x, y) => sign * (stageTime(x, stage) ?? '').localeCompare(stageTime(y, stage) ?? ''));
}
