import { describe, expect, it } from 'vitest';
import { postsAll, socialQuery } from './api';
import type { PostFilters, SocialPost } from './types';

/** A server of `total` posts answering cursor pages as /social/posts does. */
function server(total: number) {
  const posts = Array.from({ length: total }, (_, i) => ({ id: `p${i}` }) as SocialPost);
  const calls: PostFilters[] = [];
  const read = async (f: PostFilters) => {
    calls.push(f);
    const start = f.cursor ? posts.findIndex((p) => p.id === f.cursor) + 1 : 0;
    return posts.slice(start, start + f.take!);
  };
  return { read, calls };
}

describe('postsAll', () => {
  it.each([
    [0, 1, 0],
    [199, 1, 199],
    [200, 2, 200],
    [401, 3, 401],
    [6000, 25, 5000],
  ])('over %i posts makes %i calls and returns %i', async (total, calls, returned) => {
    const s = server(total);
    const result = await postsAll({ status: 'scheduled' }, s.read);
    expect(s.calls).toHaveLength(calls);
    expect(result).toHaveLength(returned);
    expect(new Set(result.map((p) => p.id)).size).toBe(returned);
  });

  it('asks 200 at a time and follows the last id of each page, keeping the filters', async () => {
    const s = server(450);
    await postsAll({ status: 'draft' }, s.read);
    expect(s.calls).toEqual([
      { status: 'draft', take: 200, cursor: undefined },
      { status: 'draft', take: 200, cursor: 'p199' },
      { status: 'draft', take: 200, cursor: 'p399' },
    ]);
  });
});

describe('socialQuery', () => {
  it.each([
    [{}, '/social/posts'],
    [{ status: '', campaignId: undefined, take: 0 }, '/social/posts?take=0'],
    [{ status: 'draft', cursor: 'a b' }, '/social/posts?status=draft&cursor=a+b'],
  ])('%j → %s', (params, url) => {
    expect(socialQuery('/social/posts', params)).toBe(url);
  });
});
