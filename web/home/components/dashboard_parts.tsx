import type { ReactNode } from 'react';
import { Badge, Card, cn } from '@zentrova-one/ui';
import type { ChangeFigure } from '../lib/change_figure';

/** A dashboard card with a title, optional actions and its content. */
export function DashCard(props: { title: string; actions?: ReactNode; className?: string; children: ReactNode; testId?: string }) {
  return (
    <Card className={cn('flex min-w-0 flex-col gap-3', props.className)} data-testid={props.testId}>
      <div className="flex items-center justify-between gap-2">
        <h2 className="truncate text-sm font-semibold text-text">{props.title}</h2>
        {props.actions ? <div className="flex shrink-0 items-center gap-1">{props.actions}</div> : null}
      </div>
      {props.children}
    </Card>
  );
}

/** A quiet line shown when a card has nothing (or is still loading). */
export function Quiet(props: { children: ReactNode }) {
  return <p className="text-sm text-text-secondary">{props.children}</p>;
}

/** A figure tile: label, value, optional change and note; a button when it leads somewhere. */
export function FigureTile(props: {
  label: string;
  value: ReactNode;
  note?: string;
  change?: ChangeFigure | null;
  onClick?: (() => void) | null;
}) {
  const body = (
    <>
      <span className="text-xs font-medium text-text-secondary">{props.label}</span>
      <span className="text-2xl font-semibold text-text tabular-nums">{props.value}</span>
      <span className="flex items-center gap-1.5 text-xs text-text-secondary">
        {props.change ? <Badge variant={props.change.rising ? 'success' : 'secondary'}>{props.change.text}</Badge> : null}
        {props.note}
      </span>
    </>
  );
  const classes = 'flex min-w-0 flex-col items-start gap-1 rounded-lg border border-border bg-surface-elevated p-4 text-left shadow-sm';
  if (!props.onClick) return <div className={classes} data-testid="figure">{body}</div>;
  return (
    <button type="button" data-testid="figure" onClick={props.onClick} className={cn(classes, 'cursor-pointer transition-colors hover:border-primary/50')}>
      {body}
    </button>
  );
}

export interface RingPart {
  label: string;
  value: number;
  colour: string;
}

const RADIUS = 50;
const STROKE = 13;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

/** A ring dividing the circle among the values in order, with a centre text and a legend. */
export function RingChart(props: { parts: RingPart[]; centreValue: ReactNode; centreLabel: string }) {
  const total = Math.max(1, props.parts.reduce((sum, p) => sum + p.value, 0));
  let offset = 0;
  return (
    <div className="flex flex-wrap items-center gap-4">
      <div className="relative size-32 shrink-0">
        <svg viewBox="0 0 126 126" className="size-32 -rotate-90" aria-hidden="true">
          <circle cx="63" cy="63" r={RADIUS} fill="none" strokeWidth={STROKE} className="stroke-border/60" />
          {props.parts.map((part) => {
            const length = (part.value / total) * CIRCUMFERENCE;
            const circle = (
              <circle
                key={part.label}
                cx="63"
                cy="63"
                r={RADIUS}
                fill="none"
                strokeWidth={STROKE}
                stroke={part.colour}
                strokeDasharray={`${length} ${CIRCUMFERENCE - length}`}
                strokeDashoffset={-offset}
              />
            );
            offset += length;
            return circle;
          })}
        </svg>
        <div className="absolute inset-0 flex flex-col items-center justify-center text-center">
          <span className="text-xl font-semibold text-text">{props.centreValue}</span>
          <span className="text-[11px] text-text-secondary">{props.centreLabel}</span>
        </div>
      </div>
      <ul className="flex min-w-0 flex-col gap-1 text-sm">
        {props.parts.map((part) => (
          <li key={part.label} className="flex items-center gap-2 text-text-secondary">
            <span className="size-2.5 shrink-0 rounded-full" style={{ background: part.colour }} />
            <span className="truncate">{part.label}</span>
            <span className="ml-auto pl-2 font-medium text-text tabular-nums">{part.value}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}

export const RING_COLOURS = ['#6366f1', '#22c55e', '#f59e0b', '#94a3b8', '#ef4444'] as const;

/** The page header of a dashboard: greeting, subtitle and what sits on the right. */
export function DashboardHeader(props: { title: string; subtitle: string; right?: ReactNode }) {
  return (
    <header className="flex flex-wrap items-end justify-between gap-3">
      <div className="min-w-0">
        <h1 className="text-2xl font-semibold text-text">{props.title}</h1>
        <p className="text-sm text-text-secondary">{props.subtitle}</p>
      </div>
      {props.right ? <div className="flex items-center gap-3 text-sm text-text-secondary">{props.right}</div> : null}
    </header>
  );
}

/** The range filter of the admin and HR dashboards. */
export function RangeFilter<T extends string>(props: { value: T; options: readonly { value: T; label: string }[]; onChange: (v: T) => void }) {
  return (
    <select
      aria-label="Date range"
      value={props.value}
      onChange={(e) => props.onChange(e.target.value as T)}
      className="h-8 rounded-md border border-border bg-surface px-2 text-sm text-text"
    >
      {props.options.map((o) => (
        <option key={o.value} value={o.value}>
          {o.label}
        </option>
      ))}
    </select>
  );
}
