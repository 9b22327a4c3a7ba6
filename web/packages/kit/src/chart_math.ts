/** The geometry of the small charts, apart from drawing them. */

export const CHART_PALETTE = ['#6366f1', '#3b82f6', '#10b981', '#f59e0b', '#fb923c', '#f43f5e', '#94a3b8'] as const;

export interface RingArc {
  /** Share of the whole, 0–1. */
  share: number;
  /** Length along the circle and where it starts, both in the circle's own length units. */
  length: number;
  start: number;
}

/**
 * Proportional arcs of a ring: each value's share of the total, laid end to end. Negative and
 * non-numeric values count as 0; a total of 0 gives no arcs.
 */
export function ringArcs(values: readonly number[], circumference: number): RingArc[] {
  const clean = values.map((v) => (Number.isFinite(v) && v > 0 ? v : 0));
  const total = clean.reduce((a, b) => a + b, 0);
  if (total <= 0) return clean.map(() => ({ share: 0, length: 0, start: 0 }));
  let start = 0;
  return clean.map((v) => {
    const share = v / total;
    const arc = { share, length: share * circumference, start };
    start += arc.length;
    return arc;
  });
}

/** A fraction held within 0..1 (a ring "filled to min(1, x)"); non-numbers are 0. */
export function clampFraction(x: number): number {
  return Number.isFinite(x) ? Math.min(1, Math.max(0, x)) : 0;
}

/**
 * Bar heights in percent of the chart: value ÷ largest × 100 (the largest taken as at least
 * `floor`, 1 by default), at least `min` percent for a bar above 0 and `zero` percent for a bar of 0.
 */
export function barHeights(values: readonly number[], options: { min?: number; zero?: number; floor?: number } = {}): number[] {
  const clean = values.map((v) => (Number.isFinite(v) ? Math.max(0, v) : 0));
  const largest = Math.max(options.floor ?? 1, ...clean);
  return clean.map((v) => (v > 0 ? Math.max(options.min ?? 0, (v / largest) * 100) : (options.zero ?? 0)));
}

/** Points of a line through the values, spread evenly across `width`, 0 at the bottom of `height`. */
export function linePoints(values: readonly number[], width: number, height: number): Array<{ x: number; y: number }> {
  const clean = values.map((v) => (Number.isFinite(v) ? v : 0));
  const top = Math.max(1, ...clean);
  const bottom = Math.min(0, ...clean);
  const step = clean.length > 1 ? width / (clean.length - 1) : 0;
  return clean.map((v, i) => ({ x: clean.length > 1 ? i * step : width / 2, y: height - ((v - bottom) / (top - bottom)) * height }));
}

/** Every k-th label (k = ceil(count ÷ wanted)) and the last one are shown; the others are blank. */
export function sparseLabels(labels: readonly string[], wanted = 6): string[] {
  const k = Math.max(1, Math.ceil(labels.length / wanted));
  return labels.map((l, i) => (i % k === 0 || i === labels.length - 1 ? l : ''));
}
