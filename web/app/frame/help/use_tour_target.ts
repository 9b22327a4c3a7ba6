import { useEffect, useLayoutEffect, useReducer, useRef, useState } from 'react';
import { TOUR_FIRST_LOOKUP_MS, TOUR_LOOKUP_EVERY_MS, TOUR_LOOKUP_TRIES, type Box, type Viewport } from './tour_placement';

/** looking: still trying; found: on screen; missing: gave up; none: the step has no target. */
export type TargetPhase = 'looking' | 'found' | 'missing' | 'none';

/** The element a step points at, compared by attribute so any text is matched literally. */
function findTarget(targetId: string): Element | null {
  for (const element of document.querySelectorAll('[data-tour-id]')) {
    if (element.getAttribute('data-tour-id') !== targetId) continue;
    const r = element.getBoundingClientRect();
    if (r.width > 0 && r.height > 0) return element;
  }
  return null;
}

const boxOf = (element: Element | null): Box | null => {
  if (!element?.isConnected) return null;
  const r = element.getBoundingClientRect();
  return r.width > 0 && r.height > 0 ? { left: r.left, top: r.top, width: r.width, height: r.height } : null;
};

/**
 * Looks for the step's target: first after a short pause (the step may just have opened its
 * view), then at a steady pace for a bounded number of tries. Its box follows window resizes
 * and scrolling. `onMissing` runs when the tries run out.
 */
export function useTourTarget(targetId: string | undefined, stepKey: string, onMissing: () => void): { phase: TargetPhase; box: Box | null; viewport: Viewport } {
  const [found, setFound] = useState<{ key: string; phase: TargetPhase; element: Element | null }>({ key: '', phase: 'looking', element: null });
  const missing = useRef(onMissing);
  useLayoutEffect(() => {
    missing.current = onMissing;
  });

  useEffect(() => {
    if (!targetId) return;
    let tries = 0;
    let timer: ReturnType<typeof setTimeout>;
    const look = () => {
      tries += 1;
      const element = findTarget(targetId);
      if (element) {
        element.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
        setFound({ key: stepKey, phase: 'found', element });
      } else if (tries >= TOUR_LOOKUP_TRIES) {
        setFound({ key: stepKey, phase: 'missing', element: null });
        missing.current();
      } else {
        timer = setTimeout(look, TOUR_LOOKUP_EVERY_MS);
      }
    };
    timer = setTimeout(look, TOUR_FIRST_LOOKUP_MS);
    return () => clearTimeout(timer);
  }, [targetId, stepKey]);

  // A resize may swap the layout, and with it the target element: measure again once it settles.
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  useEffect(() => {
    let frame = 0;
    const follow = () => {
      redraw();
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(() => (frame = requestAnimationFrame(redraw)));
    };
    window.addEventListener('resize', follow);
    window.addEventListener('scroll', redraw, true);
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener('resize', follow);
      window.removeEventListener('scroll', redraw, true);
    };
  }, []);
  const element = found.key === stepKey ? found.element : null;
  useEffect(() => {
    if (!element || typeof ResizeObserver === 'undefined') return;
    const watch = new ResizeObserver(redraw);
    watch.observe(element);
    return () => watch.disconnect();
  }, [element]);

  const viewport = { width: window.innerWidth, height: window.innerHeight };
  if (!targetId) return { phase: 'none', box: null, viewport };
  if (found.key !== stepKey) return { phase: 'looking', box: null, viewport };
  if (found.phase !== 'found') return { phase: found.phase, box: null, viewport };
  // The element found may since have been replaced (another layout): follow its successor.
  return { phase: 'found', box: boxOf(element) ?? boxOf(findTarget(targetId)), viewport };
}
