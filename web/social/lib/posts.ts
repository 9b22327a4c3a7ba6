/** Facts of a post every social screen shows: its title, platforms, content type and status label. */
import { sentenceCase, titleCase } from '@zentrova-one/kit';
import type { PostStatus, SocialMediaAsset, SocialPost } from '../types';

export const UNTITLED_POST = 'Untitled post';

/** The title; else the first 60 characters of the newest caption; else "Untitled post". */
export function socialPostTitle(post: Pick<SocialPost, 'title' | 'versions'>): string {
  const title = post.title?.trim();
  if (title) return title;
  const caption = post.versions[0]?.caption?.trim();
  return caption ? caption.slice(0, 60) : UNTITLED_POST;
}

/** The distinct providers of a post's targets, in target order. */
export function postPlatforms(post: Pick<SocialPost, 'targets'>): string[] {
  const seen = new Set<string>();
  for (const t of post.targets) {
    const provider = t.provider || t.account?.provider;
    if (provider) seen.add(provider);
  }
  return [...seen];
}

export type MediaLookup = ReadonlyMap<string, Pick<SocialMediaAsset, 'mimeType'>>;

export const mediaLookup = (assets: readonly SocialMediaAsset[] | undefined): MediaLookup => new Map((assets ?? []).map((a) => [a.id, a]));

function assetsOf(post: Pick<SocialPost, 'versions'>, media: MediaLookup) {
  return (post.versions[0]?.mediaAssetIds ?? []).map((id) => media.get(id)).filter((a) => a !== undefined);
}

/** Content type of the stage lists and drafts: "Video", "Carousel", "Image Post" or "Text". */
export function contentType(post: Pick<SocialPost, 'versions'>, media: MediaLookup): string {
  const assets = assetsOf(post, media);
  if (assets.some((a) => a.mimeType.startsWith('video/'))) return 'Video';
  if (assets.length > 1) return 'Carousel';
  if (assets.length === 1) return 'Image Post';
  return 'Text';
}

/** Content type of the All Posts list: "Video", "Image Post" or "Text Post". */
export function allPostsContentType(post: Pick<SocialPost, 'versions'>, media: MediaLookup): string {
  const assets = assetsOf(post, media);
  if (assets.some((a) => a.mimeType.startsWith('video/'))) return 'Video';
  if (assets.some((a) => a.mimeType.startsWith('image/'))) return 'Image Post';
  return 'Text Post';
}

/** "pending_approval" → "Pending Approval". */
export const postStatusLabel = (status: string): string => titleCase(status);

/** The status filters of the lists; All Posts adds "Cancelled". */
const FILTER_STATUSES: PostStatus[] = ['draft', 'pending_approval', 'approved', 'changes_requested', 'scheduled', 'published', 'failed'];
export function statusFilterOptions(withCancelled: boolean): Array<{ value: PostStatus; label: string }> {
  return [...FILTER_STATUSES, ...(withCancelled ? (['cancelled'] as const) : [])].map((value) => ({ value, label: sentenceCase(value) }));
}

export const APPROVAL_LABELS: Record<string, string> = { pending: 'Pending Review', approved: 'Approved', changes_requested: 'Changes Requested', rejected: 'Rejected' };
