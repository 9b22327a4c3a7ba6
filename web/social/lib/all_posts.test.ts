import { expect, it } from 'vitest';
import type { SocialPost } from '../types';
import { NO_FILTERS, filterPosts, platformChoices, postsCsv } from './all_posts';
import { mediaLookup } from './posts';

const post = (id: string, over: Partial<SocialPost> = {}, caption = '', providers: string[] = [], media: string[] = []) =>
  ({
    id, title: null, status: 'draft', ownerId: 'u1', targets: providers.map((provider) => ({ id: provider, accountId: provider, provider, status: 'pending' })),
    versions: [{ caption, hashtags: [], mediaAssetIds: media, platformVariants: {} }], approvals: [], createdAt: '', updatedAt: '', currentVersion: 1, ...over,
  }) as SocialPost;

const media = mediaLookup([{ id: 'v', fileId: 'f', name: 'clip.mp4', mimeType: 'video/mp4', size: 1, createdAt: '' }]);
const posts = [
  post('a', { title: 'Launch "day"' }, 'Big news', ['x', 'linkedin']),
  post('b', { status: 'published', campaign: { id: 'c', name: 'Spring Sale' } }, 'Clip', ['facebook'], ['v']),
  post('c', { status: 'scheduled', scheduledAt: '2026-05-01T09:00:00.000Z' }, 'Plain', []),
];

it.each([
  [{ search: 'spring' }, ['b']],
  [{ search: 'BIG' }, ['a']],
  [{ status: 'scheduled' }, ['c']],
  [{ platform: 'linkedin' }, ['a']],
  [{ contentType: 'Video' }, ['b']],
  [{ contentType: 'Text Post' }, ['a', 'c']],
  [{ status: 'draft', platform: 'facebook' }, []],
])('%j keeps %j', (f, ids) => {
  expect(filterPosts(posts, { ...NO_FILTERS, ...f }, media).map((p) => p.id)).toEqual(ids);
});

it('offers the providers of the posts, sorted', () => expect(platformChoices(posts)).toEqual(['facebook', 'linkedin', 'x']));

it('exports every value quoted, inner quotes doubled', () => {
  const lines = postsCsv(posts, media).split('\n');
  expect(lines[0]).toBe('"Title","Platforms","Campaign","Content Type","Status","Scheduled / Published","Likes","Comments","Shares","Created By"');
  expect(lines[1]).toBe('"Launch ""day""","X (Twitter), LinkedIn","","Text Post","Draft","","","","","u1"');
  expect(lines[3]).toContain('"Scheduled","2026-05-01T09:00:00.000Z"');
});
