import { useEffect, useRef } from 'react';
import { LipSync, type LipSyncInput } from './lip_sync';
import type { Weights } from './visemes';

/**
 * The mouth's morph-target weights for the speech in progress, eased every animation frame.
 * The map is one object updated in place, read by the avatar on its own frames, so speaking does
 * not re-render the page sixty times a second.
 */
export function useVisemeWeights(input: LipSyncInput): Weights {
  const lipSync = useRef<LipSync | null>(null);
  lipSync.current ??= new LipSync();
  const latest = useRef(input);
  latest.current = input;

  useEffect(() => {
    const sync = lipSync.current!;
    let frame = requestAnimationFrame(function tick(now) {
      sync.step(now, latest.current);
      frame = requestAnimationFrame(tick);
    });
    return () => cancelAnimationFrame(frame);
  }, []);

  return lipSync.current.weights;
}
