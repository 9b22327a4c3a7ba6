import { describe, expect, it } from 'vitest';
import type { AnalyticsSummary, SocialAnalyticsPoint } from '../types';
import { engagementSlices, metricTotals, seriesColour, totalEngagement, trendLines } from './analytics';

const summary = (rows: Array<[string, string, number | null]>): AnalyticsSummary => ({
  metrics: rows.map(([metric, provider, value]) => ({ metric, provider, _sum: { value } })),
  publishing: { published: 0, failed: 0 },
  posts: { published: 0 },
});

describe('totals and engagement', () => {
  it('adds up per metric and per provider', () => {
    const totals = metricTotals(summary([['reach', 'x', 100], ['reach', 'linkedin', 50], ['reach', 'x', 25], ['clicks', 'x', null]]));
    expect(totals.byMetric.get('reach')).toBe(175);
    expect(totals.byMetric.get('clicks')).toBe(0);
    expect(Object.fromEntries(totals.byProvider.get('x')!)).toEqual({ reach: 125, clicks: 0 });
  });

  it.each([
    ['likes 10, comments 5, shares 0 without an engagement metric', [['likes', 'x', 10], ['comments', 'x', 5], ['shares', 'x', 0]], 15, ['Likes', 'Comments']],
    ['an engagement metric wins over the breakdown', [['engagement', 'x', 99], ['likes', 'x', 10]], 99, ['Likes']],
    ['nothing collected', [], 0, []],
  ] as Array<[string, Array<[string, string, number]>, number, string[]]>)('%s', (_name, rows, total, slices) => {
    const totals = metricTotals(summary(rows));
    expect(totalEngagement(totals)).toBe(total);
    expect(engagementSlices(totals).map((s) => s.label)).toEqual(slices);
  });

  it.each([['linkedin', 5, '#0A66C2'], ['mastodon', 0, '#E1306C'], ['mastodon', 8, '#1877F2']])('%s at %i is drawn in %s', (provider, index, colour) => {
    expect(seriesColour(provider, index)).toBe(colour);
  });
});

describe('trend days by the 24-hour rule', () => {
  const now = Date.parse('2026-03-10T12:00:00Z');
  const point = (provider: string, windowEnd: string, value: number): SocialAnalyticsPoint => ({ provider, metric: 'reach', windowEnd, value });

  it('counts a point on every day within 24 hours of it, so on two neighbouring days', () => {
    const { moments, lines } = trendLines([point('x', '2026-03-08T10:00:00Z', 5), point('x', '2026-03-09T10:00:00Z', 7), point('linkedin', '2026-03-10T12:00:00Z', 3)], 4, now);
    expect(moments.map((m) => new Date(m).toISOString().slice(0, 10))).toEqual(['2026-03-07', '2026-03-08', '2026-03-09', '2026-03-10']);
    expect(lines).toEqual([
      { provider: 'x', values: [5, 12, 7, 0] },
      { provider: 'linkedin', values: [0, 0, 3, 3] },
    ]);
  });

  it.each([[7, 7], [30, 30], [90, 31]])('a range of %i days draws %i days', (range, days) => {
    expect(trendLines([], range, now).moments).toHaveLength(days);
  });

  it('draws at most 14 days when capped for audience growth', () => {
    expect(trendLines([], 90, now, 14).moments).toHaveLength(14);
  });
});
