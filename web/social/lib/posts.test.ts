import { describe, expect, it } from 'vitest';
import type { SocialPost } from '../types';
import { allPostsContentType, contentType, mediaLookup, postPlatforms, postStatusLabel, socialPostTitle, statusFilterOptions } from './posts';

const post = (over: Partial<SocialPost> & { caption?: string; media?: string[] } = {}) =>
  ({ title: null, targets: [], ...over, versions: [{ caption: over.caption ?? '', hashtags: [], mediaAssetIds: over.media ?? [], platformVariants: {} }] }) as unknown as SocialPost;

describe('socialPostTitle', () => {
  it.each([
    [post({ title: 'Launch', caption: 'ignored' }), 'Launch'],
    [post({ title: '', caption: 'c'.repeat(100) }), 'c'.repeat(60)],
    [post({ title: '   ', caption: 'Short' }), 'Short'],
    [post({}), 'Untitled post'],
  ])('%#: %s', (p, title) => expect(socialPostTitle(p)).toBe(title));
});

const media = mediaLookup([
  { id: 'img1', mimeType: 'image/png' }, { id: 'img2', mimeType: 'image/jpeg' }, { id: 'vid', mimeType: 'video/mp4' }, { id: 'pdf', mimeType: 'application/pdf' },
].map((a) => ({ ...a, fileId: a.id, name: a.id, size: 1, createdAt: '' })));

describe('content types', () => {
  it.each([
    [[], 'Text', 'Text Post'],
    [['img1'], 'Image Post', 'Image Post'],
    [['img1', 'img2'], 'Carousel', 'Image Post'],
    [['img1', 'vid'], 'Video', 'Video'],
    [['pdf'], 'Image Post', 'Text Post'],
    [['pdf', 'pdf2-missing'], 'Image Post', 'Text Post'],
  ])('%j: lists "%s", All Posts "%s"', (ids, stage, all) => {
    expect(contentType(post({ media: ids }), media)).toBe(stage);
    expect(allPostsContentType(post({ media: ids }), media)).toBe(all);
  });
});

it('lists each provider once, from the target or else its account', () => {
  const p = post({ targets: [{ provider: 'x' }, { provider: null, account: { provider: 'linkedin' } }, { provider: 'x' }] as SocialPost['targets'] });
  expect(postPlatforms(p)).toEqual(['x', 'linkedin']);
});

it('labels statuses and offers "Cancelled" only to All Posts', () => {
  expect(postStatusLabel('pending_approval')).toBe('Pending Approval');
  expect(statusFilterOptions(false).map((o) => o.label)).toEqual(['Draft', 'Pending approval', 'Approved', 'Changes requested', 'Scheduled', 'Published', 'Failed']);
  expect(statusFilterOptions(true).at(-1)!.label).toBe('Cancelled');
});
