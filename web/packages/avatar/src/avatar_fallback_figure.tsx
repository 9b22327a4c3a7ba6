import { useEffect, useRef } from 'react';
import { JAW_OPEN, type Weights } from './visemes';

export const FIGURE_LABEL = 'AI interviewer';

/** How far each mouth shape opens the drawn mouth (0 closed, 1 wide open). */
const OPENING: Readonly<Record<string, number>> = {
  viseme_aa: 1, viseme_O: 0.8, viseme_E: 0.55, viseme_I: 0.4, viseme_U: 0.35, viseme_kk: 0.35, viseme_CH: 0.3,
  viseme_RR: 0.3, viseme_DD: 0.25, viseme_TH: 0.22, viseme_nn: 0.2, viseme_FF: 0.15, viseme_SS: 0.15,
};

/** The drawn mouth's opening for a set of weights, 0..1. */
export function mouthOpening(weights: Readonly<Weights>): number {
  let open = 0;
  for (const name in OPENING) open += (weights[name] ?? 0) * OPENING[name]!;
  open += (weights[JAW_OPEN] ?? 0) * 0.6;
  return Math.max(0, Math.min(1, open));
}

export interface AvatarFallbackFigureProps {
  /** Lip-sync weights; the drawn mouth follows them every frame. */
  weights?: Readonly<Weights>;
  speaking?: boolean;
}

/** The interviewer drawn flat, from plain shapes: shown where the 3-D avatar cannot be. */
export function AvatarFallbackFigure({ weights, speaking = false }: AvatarFallbackFigureProps) {
  const mouth = useRef<SVGEllipseElement>(null);
  const latest = useRef(weights);
  latest.current = weights;

  useEffect(() => {
    if (!weights) return;
    let frame = requestAnimationFrame(function draw() {
      const w = latest.current;
      if (mouth.current && w) mouth.current.setAttribute('ry', (1.5 + 9 * mouthOpening(w)).toFixed(2));
      frame = requestAnimationFrame(draw);
    });
    return () => cancelAnimationFrame(frame);
  }, [weights]);

  return (
    <div className="flex h-full w-full items-center justify-center bg-[#0b1220]" data-speaking={speaking ? 'true' : 'false'}>
      <svg viewBox="0 0 200 200" role="img" aria-label={FIGURE_LABEL} className="h-full max-h-full w-auto max-w-full">
        {speaking && <circle cx="100" cy="88" r="62" fill="none" stroke="#38bdf8" strokeOpacity="0.35" strokeWidth="3" />}
        {/* shoulders and collar */}
        <path d="M28 200 C32 156 62 140 100 140 C138 140 168 156 172 200 Z" fill="#27365f" />
        <path d="M84 140 L100 162 L116 140 Z" fill="#e8ecf4" />
        <rect x="88" y="118" width="24" height="26" rx="8" fill="#d9a78a" />
        {/* head, hair, ears */}
        <ellipse cx="66" cy="88" rx="7" ry="12" fill="#cf9a7e" />
        <ellipse cx="134" cy="88" rx="7" ry="12" fill="#cf9a7e" />
        <ellipse cx="100" cy="86" rx="34" ry="42" fill="#d9a78a" />
        <path d="M64 80 C62 46 84 38 100 38 C120 38 140 48 136 80 C128 62 112 56 100 58 C86 56 72 62 64 80 Z" fill="#2a1d17" />
        {/* brows and eyes */}
        <rect x="78" y="72" width="16" height="3" rx="1.5" fill="#2a1d17" />
        <rect x="106" y="72" width="16" height="3" rx="1.5" fill="#2a1d17" />
        <ellipse cx="86" cy="84" rx="6" ry="5" fill="#f4f1ec" />
        <ellipse cx="114" cy="84" rx="6" ry="5" fill="#f4f1ec" />
        <circle cx="86" cy="85" r="3" fill="#3b2a20" />
        <circle cx="114" cy="85" r="3" fill="#3b2a20" />
        {/* nose and mouth */}
        <path d="M100 88 L96 102 L104 102" fill="none" stroke="#b98268" strokeWidth="2" strokeLinecap="round" />
        <ellipse ref={mouth} data-part="mouth" cx="100" cy="112" rx="11" ry="1.5" fill="#3a1016" stroke="#b56a64" strokeWidth="2.5" />
      </svg>
    </div>
  );
}
