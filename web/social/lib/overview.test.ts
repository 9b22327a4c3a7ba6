import { expect, it } from 'vitest';
import { overviewFigures } from './overview';

const summary = (metrics: Array<[string, number | null]>) => ({
  metrics: metrics.map(([metric, value], i) => ({ metric, provider: i % 2 ? 'x' : 'linkedin', _sum: { value } })), publishing: { published: 7, failed: 2 }, posts: { published: 7 },
});

it.each([
  ['counts add up to Total Posts', { draft: 3, scheduled: 2 }, undefined, { totalPosts: 5, reach: 0, engagement: 0, clicks: 0 }],
  ['engagement totals win over likes, comments and shares', {}, summary([['engagement', 40], ['likes', 5], ['reach', 100], ['reach', 50]]), { totalPosts: 0, reach: 150, engagement: 40, clicks: 0 }],
  ['without engagement, likes + comments + shares', {}, summary([['likes', 5], ['comments', 3], ['shares', 2], ['clicks', null]]), { totalPosts: 0, reach: 0, engagement: 10, clicks: 0 }],
])('%s', (_name, counts, data, expected) => {
  expect(overviewFigures({ counts, upcoming: [], recentFailures: [] }, data)).toMatchObject(expected);
});

it('reads the publishing health line, missing values as 0', () => {
  expect(overviewFigures({ counts: { scheduled: 2, pending_approval: 1 }, upcoming: [], recentFailures: [] }, summary([])).health)
    .toBe('Published: 7 · Failed: 2 · Scheduled: 2 · Awaiting approval: 1');
  expect(overviewFigures({ counts: {}, upcoming: [], recentFailures: [] }, undefined).health).toBe('Published: 0 · Failed: 0 · Scheduled: 0 · Awaiting approval: 0');
});
