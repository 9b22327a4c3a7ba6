/** The growth badges: stage, fit, signals, confidence and statuses. */
import { Flame } from 'lucide-react';
import type { GrowthSignal } from '../types';
import { confidenceBadge, icpFitBand, signalBadge, stageOf, statusBadge } from '../lib/values';
import { GrowthBadge } from './ui_kit';

export function StageBadge({ stage }: { stage: string }) {
  const { label, tone } = stageOf(stage);
  return <GrowthBadge tone={tone}>{label}</GrowthBadge>;
}

/** The fit band; with `score`, "score · label". */
export function FitBadge({ score, withScore = false }: { score: number | null; withScore?: boolean }) {
  const { label, tone } = icpFitBand(score);
  return <GrowthBadge tone={tone}>{withScore && score !== null ? `${score} · ${label}` : label}</GrowthBadge>;
}

const DOT = { 'yellow-dot': 'bg-yellow-400', 'green-dot': 'bg-green-500' } as const;

export function SignalBadge({ signal }: { signal: Pick<GrowthSignal, 'type' | 'value'> }) {
  const { label, tone, mark, title } = signalBadge(signal);
  return (
    <GrowthBadge tone={tone} title={title}>
      {mark === 'fire' && <Flame aria-hidden className="size-3" />}
      {mark && mark !== 'fire' && <span aria-hidden className={`size-1.5 rounded-full ${DOT[mark]}`} />}
      {label}
    </GrowthBadge>
  );
}

/** The first two signal badges and "+n" for the others (counted from `total`). */
export function SignalList({ signals, total }: { signals: GrowthSignal[]; total?: number }) {
  const more = (total ?? signals.length) - Math.min(2, signals.length);
  return (
    <span className="flex flex-wrap items-center gap-1">
      {signals.slice(0, 2).map((s) => (
        <SignalBadge key={s.id} signal={s} />
      ))}
      {more > 0 && <span className="text-xs text-text-muted">+{more}</span>}
    </span>
  );
}

export function ConfidenceBadge({ confidence }: { confidence: string | null | undefined }) {
  const { label, tone } = confidenceBadge(confidence);
  return <GrowthBadge tone={tone}>{label}</GrowthBadge>;
}

export function StatusPill({ status }: { status: string }) {
  const { label, tone } = statusBadge(status);
  return <GrowthBadge tone={tone}>{label}</GrowthBadge>;
}
