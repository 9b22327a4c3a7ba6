import type { ReactNode } from 'react';
import { cn } from '@zentrova-one/ui';
import { barHeights, clampFraction, linePoints, ringArcs, CHART_PALETTE } from '../chart_math';

export interface ChartSegment {
  label: string;
  value: number;
  color?: string;
}

export interface RingChartProps {
  segments: readonly ChartSegment[];
  /** What the ring says in its middle (the total and a word). */
  center?: ReactNode;
  size?: number;
  thickness?: number;
  label: string;
}

/** A ring of proportional arcs, drawn in SVG; an empty track when the total is 0. */
export function RingChart({ segments, center, size = 128, thickness = 14, label }: RingChartProps) {
  const r = (size - thickness) / 2;
  const circumference = 2 * Math.PI * r;
  const arcs = ringArcs(segments.map((s) => s.value), circumference);
  return (
    <div className="relative inline-flex items-center justify-center" style={{ width: size, height: size }}>
      <svg role="img" aria-label={label} width={size} height={size} viewBox={`0 0 ${size} ${size}`} className="-rotate-90">
        <circle cx={size / 2} cy={size / 2} r={r} fill="none" strokeWidth={thickness} className="stroke-border" />
        {arcs.map((a, i) =>
          a.length > 0 ? (
            <circle
              key={segments[i]!.label}
              data-share={a.share.toFixed(4)}
              cx={size / 2}
              cy={size / 2}
              r={r}
              fill="none"
              strokeWidth={thickness}
              stroke={segments[i]!.color ?? CHART_PALETTE[i % CHART_PALETTE.length]}
              strokeDasharray={`${a.length} ${circumference - a.length}`}
              strokeDashoffset={-a.start}
            >
              <title>{segments[i]!.label}</title>
            </circle>
          ) : null,
        )}
      </svg>
      {center && <div className="absolute inset-0 flex flex-col items-center justify-center text-center">{center}</div>}
    </div>
  );
}

export interface ProgressRingProps {
  /** The filled fraction, held within 0..1. */
  fraction: number;
  size?: number;
  thickness?: number;
  color?: string;
  label: string;
  children?: ReactNode;
}

/** A ring filled to a fraction of a full turn, with something in its middle. */
export function ProgressRing({ fraction, size = 64, thickness = 6, color, label, children }: ProgressRingProps) {
  const r = (size - thickness) / 2;
  const circumference = 2 * Math.PI * r;
  const filled = clampFraction(fraction) * circumference;
  return (
    <div className="relative inline-flex items-center justify-center" style={{ width: size, height: size }}>
      <svg role="img" aria-label={label} width={size} height={size} viewBox={`0 0 ${size} ${size}`} className="-rotate-90">
        <circle cx={size / 2} cy={size / 2} r={r} fill="none" strokeWidth={thickness} className="stroke-border" />
        <circle
          cx={size / 2}
          cy={size / 2}
          r={r}
          fill="none"
          strokeWidth={thickness}
          strokeLinecap="round"
          stroke={color ?? CHART_PALETTE[0]}
          className={color ? undefined : 'stroke-primary'}
          strokeDasharray={`${filled} ${circumference}`}
        />
      </svg>
      {children && <div className="absolute inset-0 flex items-center justify-center text-xs font-medium text-text">{children}</div>}
    </div>
  );
}

export interface Bar {
  label: string;
  value: number;
  /** Stacked parts, drawn bottom up; their sum is the bar's value. */
  parts?: readonly ChartSegment[];
  tooltip?: string;
  /** A label drawn above the bar (an amount). */
  valueLabel?: string;
  highlight?: boolean;
}

export interface BarChartProps {
  bars: readonly Bar[];
  label: string;
  /** Plot height in pixels. */
  height?: number;
  /** Least height in percent for a bar above 0, and for a bar of 0. */
  minPercent?: number;
  zeroPercent?: number;
  color?: string;
}

/** Vertical bars scaled to the largest, in SVG; heights follow `barHeights`. */
export function BarChart({ bars, label, height = 160, minPercent = 0, zeroPercent = 0, color }: BarChartProps) {
  const heights = barHeights(bars.map((b) => b.value), { min: minPercent, zero: zeroPercent });
  const width = Math.max(1, bars.length) * 40;
  const plot = height - 32;
  return (
    <svg role="img" aria-label={label} viewBox={`0 0 ${width} ${height}`} className="h-auto w-full" preserveAspectRatio="xMidYMid meet">
      {bars.map((b, i) => {
        const h = (heights[i]! / 100) * plot;
        const x = i * 40 + 8;
        const y = 16 + plot - h;
        const fill = color ?? (b.highlight ? CHART_PALETTE[0] : CHART_PALETTE[1]);
        let stackY = y + h;
        return (
          <g key={`${b.label}-${i}`} data-height={heights[i]!.toFixed(2)}>
            <title>{b.tooltip ?? `${b.label}: ${b.value}`}</title>
            {b.parts && b.value > 0 ? (
              b.parts.map((p, j) => {
                const ph = (Math.max(0, p.value) / b.value) * h;
                stackY -= ph;
                return <rect key={p.label} x={x} y={stackY} width={24} height={ph} fill={p.color ?? CHART_PALETTE[j % CHART_PALETTE.length]} />;
              })
            ) : (
              <rect x={x} y={y} width={24} height={h} rx={3} fill={fill} opacity={b.highlight === false ? 0.6 : 1} />
            )}
            {b.valueLabel && (
              <text x={x + 12} y={y - 4} textAnchor="middle" className={cn('fill-text-secondary text-[9px]')}>
                {b.valueLabel}
              </text>
            )}
            <text x={x + 12} y={height - 4} textAnchor="middle" className="fill-text-muted text-[9px]">
              {b.label}
            </text>
          </g>
        );
      })}
    </svg>
  );
}

export interface LineChartProps {
  points: ReadonlyArray<{ label: string; value: number }>;
  label: string;
  height?: number;
  color?: string;
}

/** A line through the values with a dot per point and its label below, in SVG. */
export function LineChart({ points, label, height = 160, color }: LineChartProps) {
  const width = Math.max(2, points.length) * 48;
  const plot = height - 32;
  const xy = linePoints(points.map((p) => p.value), width - 32, plot).map((p) => ({ x: p.x + 16, y: p.y + 12 }));
  const stroke = color ?? CHART_PALETTE[0];
  return (
    <svg role="img" aria-label={label} viewBox={`0 0 ${width} ${height}`} className="h-auto w-full">
      <polyline points={xy.map((p) => `${p.x},${p.y}`).join(' ')} fill="none" stroke={stroke} strokeWidth={2} strokeLinejoin="round" />
      {xy.map((p, i) => (
        <g key={`${points[i]!.label}-${i}`}>
          <circle cx={p.x} cy={p.y} r={3} fill={stroke}>
            <title>{`${points[i]!.label}: ${points[i]!.value}`}</title>
          </circle>
          <text x={p.x} y={height - 4} textAnchor="middle" className="fill-text-muted text-[9px]">
            {points[i]!.label}
          </text>
        </g>
      ))}
    </svg>
  );
}

export interface LegendProps {
  items: ReadonlyArray<{ label: string; text: ReactNode; color?: string }>;
}

/** Name and figure per segment, with the segment's colour. */
export function ChartLegend({ items }: LegendProps) {
  return (
    <ul className="flex flex-col gap-1 text-sm">
      {items.map((it, i) => (
        <li key={it.label} className="flex items-center justify-between gap-3">
          <span className="flex items-center gap-2 text-text-secondary">
            <span aria-hidden className="size-2.5 rounded-sm" style={{ background: it.color ?? CHART_PALETTE[i % CHART_PALETTE.length] }} />
            {it.label}
          </span>
          <span className="text-text">{it.text}</span>
        </li>
      ))}
    </ul>
  );
}
