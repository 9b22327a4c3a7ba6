import { forwardRef, type CSSProperties } from 'react';
import { X } from 'lucide-react';
import { Button, cn } from '@zentrova-one/ui';
import type { TutorialStep } from './api';

export const TOUR_TEXT = {
  position: (title: string, step: number, count: number) => `${title} · ${step}/${count}`,
  back: 'Back',
  next: 'Next',
  finish: 'Finish',
  skip: 'Skip tour',
  close: 'Close walkthrough',
  live: (n: number, count: number, title: string) => `Step ${n} of ${count}: ${title}`,
  missing: 'The highlighted element isn\'t on screen right now — you\'ll find it after opening',
  inView: (view: string) => `the “${view}” view`,
  relevantView: 'the relevant view',
  saveFailed: 'Couldn\'t save your tour progress.',
};
const T = TOUR_TEXT;

export interface TourCardProps {
  tourTitle: string;
  step: TutorialStep;
  index: number;
  count: number;
  /** The view to name when the target is not on screen; null when the step names none. */
  missingIn: string | null | undefined;
  style: CSSProperties;
  onBack(): void;
  onNext(): void;
  onSkip(): void;
}

/** The card of a guided tour step: where it is in the tour, what the step says, and the ways on. */
export const TourCard = forwardRef<HTMLDivElement, TourCardProps>(function TourCard({ tourTitle, step, index, count, missingIn, style, onBack, onNext, onSkip }, ref) {
  const last = index === count - 1;
  const titleId = `tour-step-${step.id}`;
  return (
    <div
      ref={ref}
      role="dialog"
      aria-modal="true"
      aria-labelledby={titleId}
      tabIndex={-1}
      data-testid="tour-card"
      style={style}
      className="pointer-events-auto fixed flex w-[340px] max-w-[calc(100vw-24px)] flex-col gap-3 rounded-xl border border-border bg-surface-elevated p-4 text-text shadow-2xl outline-none"
    >
      <div className="flex items-start justify-between gap-2">
        <p className="text-xs font-medium text-primary">{T.position(tourTitle, index + 1, count)}</p>
        <button type="button" aria-label={T.close} onClick={onSkip} className="-m-1 rounded p-1 text-text-muted hover:bg-border/60 hover:text-text">
          <X aria-hidden className="size-4" />
        </button>
      </div>
      <div className="flex flex-col gap-1">
        <h2 id={titleId} className="text-base font-semibold">{step.title}</h2>
        {(step.body ?? step.description) && <p className="text-sm text-text-secondary">{step.body ?? step.description}</p>}
        {missingIn !== undefined && (
          <p data-testid="tour-missing" className="mt-1 rounded-md bg-warning/10 px-2 py-1.5 text-xs text-text-secondary">
            {`${T.missing} ${missingIn ? T.inView(missingIn) : T.relevantView}.`}
          </p>
        )}
      </div>
      <div className="flex items-center gap-1.5" aria-hidden>
        {Array.from({ length: count }, (_, i) => (
          <span
            key={i}
            data-dot={i === index ? 'current' : i < index ? 'done' : 'to-come'}
            className={cn('h-1.5 rounded-full', i === index ? 'w-4 bg-primary' : i < index ? 'w-1.5 bg-primary/60' : 'w-1.5 bg-border')}
          />
        ))}
      </div>
      <div className="flex items-center justify-between gap-2">
        <button type="button" onClick={onSkip} className="text-sm text-text-muted hover:text-text hover:underline">{T.skip}</button>
        <div className="flex gap-2">
          {index > 0 && <Button size="sm" variant="secondary" onClick={onBack}>{T.back}</Button>}
          <Button size="sm" onClick={onNext}>{last ? T.finish : T.next}</Button>
        </div>
      </div>
    </div>
  );
});
