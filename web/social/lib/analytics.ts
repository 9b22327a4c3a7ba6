/** The analytics screen's sums and series: totals per metric and provider, daily trend lines by the 24-hour rule, engagement slices. */
import { DAY_MS } from '@zentrova-one/kit';
import type { AnalyticsSummary, SocialAnalyticsPoint } from '../types';
import { socialPlatformMeta } from './format';

export const ENGAGEMENT_METRICS = [
  { metric: 'likes', label: 'Likes', color: '#6366f1' },
  { metric: 'comments', label: 'Comments', color: '#22c55e' },
  { metric: 'shares', label: 'Shares', color: '#f97316' },
  { metric: 'saves', label: 'Saves', color: '#a855f7' },
  { metric: 'clicks', label: 'Link Clicks', color: '#38bdf8' },
] as const;

const FALLBACK_COLOURS = ['#E1306C', '#1877F2', '#0A66C2', '#0f0f0f', '#FF0000', '#E60023', '#8b5cf6'];

/** A series' colour: its platform's, else by its position among the series. */
export function seriesColour(provider: string, index: number): string {
  const known = socialPlatformMeta(provider);
  return known.label !== provider ? known.color : FALLBACK_COLOURS[index % FALLBACK_COLOURS.length]!;
}

export interface MetricTotals {
  byMetric: Map<string, number>;
  byProvider: Map<string, Map<string, number>>;
}

/** The summary's `_sum.value` added up per metric, and per provider and metric. */
export function metricTotals(summary: AnalyticsSummary | undefined): MetricTotals {
  const totals: MetricTotals = { byMetric: new Map(), byProvider: new Map() };
  for (const row of summary?.metrics ?? []) {
    const value = Number(row._sum?.value) || 0;
    totals.byMetric.set(row.metric, (totals.byMetric.get(row.metric) ?? 0) + value);
    const provider = totals.byProvider.get(row.provider) ?? new Map<string, number>();
    provider.set(row.metric, (provider.get(row.metric) ?? 0) + value);
    totals.byProvider.set(row.provider, provider);
  }
  return totals;
}

/** The breakdown metrics above 0, in their order, with their colours. */
export function engagementSlices(totals: MetricTotals) {
  return ENGAGEMENT_METRICS.map((m) => ({ ...m, value: totals.byMetric.get(m.metric) ?? 0 })).filter((m) => m.value > 0);
}

/** The `engagement` total when the summary has one, else the sum of the breakdown. */
export function totalEngagement(totals: MetricTotals): number {
  if (totals.byMetric.has('engagement')) return totals.byMetric.get('engagement')!;
  return engagementSlices(totals).reduce((sum, m) => sum + m.value, 0);
}

export interface TrendLine {
  provider: string;
  values: number[];
}

/**
 * Daily lines per provider over the last min(n, cap) days, the last being now: day i is the moment
 * now − (days − 1 − i) days, and takes the sum of the provider's points whose window ended within 24
 * hours of it (either side), so one point may count on two neighbouring days.
 */
export function trendLines(points: readonly SocialAnalyticsPoint[], rangeDays: number, now: number, cap = 31): { moments: number[]; lines: TrendLine[] } {
  const days = Math.max(1, Math.min(rangeDays, cap));
  const moments = Array.from({ length: days }, (_, i) => now - (days - 1 - i) * DAY_MS);
  const providers = [...new Set(points.map((p) => p.provider))];
  const lines = providers.map((provider) => {
    const own = points.filter((p) => p.provider === provider).map((p) => ({ at: Date.parse(p.windowEnd), value: Number(p.value) || 0 }));
    return { provider, values: moments.map((m) => own.reduce((sum, p) => (Math.abs(p.at - m) <= DAY_MS ? sum + p.value : sum), 0)) };
  });
  return { moments, lines };
}
