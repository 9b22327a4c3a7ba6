import type { SocialPost } from '../types';
import { dateAndTimeIn, duplicateBody, editBody, postZone, splitHashtags, threadOf, zoneOffsetName } from './post_details';
import { sortByStageTime, sortDrafts } from './stage_posts';

const post = (over: Partial<SocialPost> = {}): SocialPost =>
  ({
    id: 'p1', title: null, notes: 'n', status: 'draft', ownerId: 'u1', reviewerId: 'r1', campaignId: 'c1', timezone: 'Asia/Kolkata', createdAt: '2026-01-01T00:00:00Z', updatedAt: '2026-01-01T00:00:00Z',
    currentVersion: 2, approvals: [],
    versions: [{ version: 2, caption: 'x'.repeat(70), hashtags: ['launch'], linkUrl: 'https://a.example', mediaAssetIds: ['m1', 'm2'], platformVariants: { x: { short: true } } }],
    targets: [{ id: 't1', accountId: 'a-x', status: 'pending' }, { id: 't2', accountId: 'a-li', status: 'pending' }],
    ...over,
  }) as SocialPost;

describe('duplicate', () => {
  it.each([
    ['its title', { title: 'Spring' }, 'Spring (copy)'],
    ['the first 50 characters of its caption', {}, `${'x'.repeat(50)} (copy)`],
    ['"Post" when it has neither', { versions: [{ caption: '', hashtags: [], mediaAssetIds: [], platformVariants: {} }] }, 'Post (copy)'],
  ])('is titled after %s', (_name, over, title) => expect(duplicateBody(post(over as Partial<SocialPost>)).title).toBe(title));

  it('copies the newest version, the accounts and the campaign', () => {
    expect(duplicateBody(post())).toMatchObject({
      notes: 'n', hashtags: ['launch'], linkUrl: 'https://a.example', mediaAssetIds: ['m1', 'm2'], platformVariants: { x: { short: true } }, accountIds: ['a-x', 'a-li'], campaignId: 'c1',
    });
  });
});

it.each([
  ['launch, spring  #news', ['launch', 'spring', 'news']],
  ['#a #a,a', ['a']],
  ['  ', []],
])('hashtags "%s" split into %j', (text, tags) => expect(splitHashtags(text)).toEqual(tags));

it('an edit keeps media, variants, accounts and reviewer, and reads the schedule in the post zone', () => {
  const body = editBody(post(), { title: ' T ', caption: 'New', hashtags: 'a b', linkUrl: '', notes: '', campaignId: '', scheduleAt: '2026-03-02T09:00' }, 'Asia/Kolkata');
  expect(body).toMatchObject({
    title: 'T', caption: 'New', hashtags: ['a', 'b'], mediaAssetIds: ['m1', 'm2'], platformVariants: { x: { short: true } }, accountIds: ['a-x', 'a-li'],
    reviewerId: 'r1', scheduledAt: '2026-03-02T03:30:00.000Z', timezone: 'Asia/Kolkata',
  });
});

it.each([
  ['its own zone', 'Europe/Oslo', 'Asia/Kolkata', 'Europe/Oslo'],
  ["the organisation's", null, 'Asia/Kolkata', 'Asia/Kolkata'],
  ["the device's", 'Nowhere/Land', null, 'America/Lima'],
])('a schedule is read in %s', (_name, own, org, want) => expect(postZone({ timezone: own }, org, 'America/Lima')).toBe(want));

it.each([
  ['Asia/Kolkata', 'GMT+5:30'],
  ['Europe/London', 'GMT'],
])('%s is shown as %s', (zone, name) => expect(zoneOffsetName(zone, new Date('2026-01-15T12:00:00Z'))).toBe(name));

it('a Sunday 20:00 UTC is Monday 01:30 in Kolkata', () => expect(dateAndTimeIn('2026-03-01T20:00:00Z', 'Asia/Kolkata')).toEqual({ date: '2 Mar 2026', time: '01:30' }));

it('the approval thread reads oldest first across approvals', () => {
  const c = (id: string, createdAt: string) => ({ id, authorId: 'u', body: id, createdAt });
  const p = post({ approvals: [{ comments: [c('late', '2026-01-03')] }, { comments: [c('early', '2026-01-01'), c('mid', '2026-01-02')] }] as never });
  expect(threadOf(p).map((x) => x.id)).toEqual(['early', 'mid', 'late']);
});

describe('stage orders', () => {
  const at = (id: string, title: string | null, scheduledAt: string | null, publishedAt: string | null = null) => post({ id, title, scheduledAt, publishedAt });
  it('drafts by title A–Z put untitled drafts first', () => {
    expect(sortDrafts([at('b', 'beta', null), at('u', null, null), at('a', 'Alpha', null)], 'title').map((p) => p.id)).toEqual(['u', 'a', 'b']);
  });
  it('scheduled earliest first, published newest first, each reversible', () => {
    const rows = [at('1', 'a', '2026-01-02T00:00:00Z', '2026-01-05T00:00:00Z'), at('2', 'b', '2026-01-01T00:00:00Z'), at('3', 'c', '2026-01-03T00:00:00Z')];
    expect(sortByStageTime(rows, 'scheduled', false).map((p) => p.id)).toEqual(['2', '1', '3']);
    expect(sortByStageTime(rows, 'scheduled', true).map((p) => p.id)).toEqual(['3', '1', '2']);
    expect(sortByStageTime(rows, 'published', false).map((p) => p.id)).toEqual(['1', '3', '2']);
  });
});
