/** The overview's figures from the overview record and the 30-day analytics summary. */
import type { AnalyticsSummary, SocialOverview } from '../types';

export function metricTotals(summary: AnalyticsSummary | undefined): Record<string, number> {
  const totals: Record<string, number> = {};
  for (const m of summary?.metrics ?? []) totals[m.metric] = (totals[m.metric] ?? 0) + (m._sum.value ?? 0);
  return totals;
}

export function overviewFigures(overview: SocialOverview, summary: AnalyticsSummary | undefined) {
  const totals = metricTotals(summary);
  const counts = overview.counts;
  const totalPosts = Object.values(counts).reduce((sum, n) => sum + (n ?? 0), 0);
  const engagement = totals.engagement ?? (totals.likes ?? 0) + (totals.comments ?? 0) + (totals.shares ?? 0);
  const health = `Published: ${summary?.publishing.published ?? 0} · Failed: ${summary?.publishing.failed ?? 0} · Scheduled: ${counts.scheduled ?? 0} · Awaiting approval: ${counts.pending_approval ?? 0}`;
  return { totalPosts, reach: totals.reach ?? 0, engagement, clicks: totals.clicks ?? 0, health };
}
