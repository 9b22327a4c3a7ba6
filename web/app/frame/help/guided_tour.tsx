import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { toastError } from '@zentrova-one/ui';
import { setActiveViewByName, useAppStore } from '../../navigation';
import { viewLabel } from '../lib/view_labels';
import { completeTutorial, trackTutorialEvent, updateTutorialProgress, type TutorialEvent } from './api';
import { refreshTutorials } from './queries';
import { TOUR_TEXT, TourCard } from './tour_card';
import { dimPanels, highlightBox, placeCard, TOUR_BOTTOM_ROOM } from './tour_placement';
import { useTourStore, type ActiveTour } from './tour_store';
import { useTourTarget } from './use_tour_target';

const T = TOUR_TEXT;

const report = (event: Omit<TutorialEvent, 'eventKey'>) => void trackTutorialEvent({ eventKey: crypto.randomUUID(), ...event });

/** Keys typed into a field or pressed on a button belong to it, not to the tour. */
function ownedByControl(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT', 'BUTTON', 'A'].includes(target.tagName);
}

/** The guided tour overlay: nothing until a tour is opened. */
export function GuidedTour() {
  const tour = useTourStore((s) => s.active);
  const index = useTourStore((s) => s.stepIndex);
  if (!tour || tour.steps.length === 0) return null;
  return <TourOverlay key={`${tour.id}:${tour.slug}`} tour={tour} index={index} />;
}

function TourOverlay({ tour, index }: { tour: ActiveTour; index: number }) {
  const client = useQueryClient();
  const step = tour.steps[index]!;
  const count = tour.steps.length;
  const stepKey = `${index}:${step.id}`;
  const missingReported = useRef(new Set<string>());
  const lastShown = useRef('');

  const onMissing = useCallback(() => {
    if (!step.targetId || missingReported.current.has(step.id)) return;
    missingReported.current.add(step.id);
    report({ eventType: 'target_missing', tutorialId: tour.id, stepId: step.id, metadata: { targetId: step.targetId } });
  }, [tour.id, step.id, step.targetId]);
  const { phase, box, viewport } = useTourTarget(step.targetId, stepKey, onMissing);

  // Each step shown opens its view and is reported once per showing.
  useEffect(() => {
    if (lastShown.current === stepKey) return;
    lastShown.current = stepKey;
    const app = useAppStore.getState();
    if (step.view && app.activeView !== step.view) setActiveViewByName(step.view);
    report({ eventType: 'step_completed', tutorialId: tour.id, stepId: step.id, metadata: { view: step.view ?? app.activeView } });
  }, [stepKey, step, tour.id]);

  const refresh = () => refreshTutorials(client);
  const saved = (work: Promise<unknown>) => work.then(refresh, (error) => void toastError(error, T.saveFailed));
  const { close, setStep } = useTourStore.getState();

  const finish = () => {
    close();
    void saved(completeTutorial(tour.id));
  };
  const next = () => {
    if (index >= count - 1) return finish();
    const to = index + 1;
    setStep(to);
    void saved(updateTutorialProgress(tour.id, { currentStep: to, completedSteps: Array.from({ length: to }, (_, i) => i) }));
  };
  const back = () => index > 0 && setStep(index - 1);
  const skip = () => {
    close();
    void saved(updateTutorialProgress(tour.id, { status: 'dismissed', currentStep: index }));
    report({ eventType: 'dismissed', tutorialId: tour.id, stepId: step.id });
  };
  const actions = useRef({ next, back, skip });
  useLayoutEffect(() => {
    actions.current = { next, back, skip };
  });

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.defaultPrevented) return;
      const a = actions.current;
      if (e.key === 'Escape') a.skip();
      else if (e.key === 'ArrowRight' && !ownedByControl(e.target)) a.next();
      else if (e.key === 'Enter' && !ownedByControl(e.target)) a.next();
      else if (e.key === 'ArrowLeft' && !ownedByControl(e.target)) a.back();
      else return;
      e.preventDefault();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);

  const card = useRef<HTMLDivElement>(null);
  const [cardHeight, setCardHeight] = useState(TOUR_BOTTOM_ROOM);
  // Measured after every render (the card's text changes its height); the equality check ends the loop.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useLayoutEffect(() => {
    const measured = card.current?.offsetHeight ?? 0;
    if (measured > 0 && measured !== cardHeight) setCardHeight(measured);
  });
  useEffect(() => {
    if (phase !== 'looking') card.current?.focus({ preventScroll: true });
  }, [phase, stepKey]);

  const hole = box ? highlightBox(box) : null;
  const at = placeCard(box, step.placement, viewport, cardHeight);
  const dim = hole ? dimPanels(hole, viewport) : [{ left: 0, top: 0, width: viewport.width, height: viewport.height }];

  return (
    <div data-testid="guided-tour" className="pointer-events-none fixed inset-0 z-[900]">
      {dim.map((panel, i) => (
        <div key={i} data-tour-dim="" onClick={skip} className="pointer-events-auto fixed bg-black/50" style={panel} />
      ))}
      {hole && <div data-testid="tour-highlight" aria-hidden className="fixed rounded-lg ring-2 ring-primary ring-offset-0" style={hole} />}
      {phase !== 'looking' && (
        <TourCard
          ref={card}
          tourTitle={tour.title}
          step={step}
          index={index}
          count={count}
          missingIn={phase === 'missing' ? (step.view ? viewLabel(step.view) : null) : undefined}
          style={{ left: at.left, top: at.top }}
          onBack={back}
          onNext={next}
          onSkip={skip}
        />
      )}
      <div aria-live="polite" className="sr-only">{T.live(index + 1, count, step.title)}</div>
    </div>
  );
}
