// The features' runtimes (realtime handlers, search sources, what they hand the frame) load while
// the first screen is drawn; the feature list hands over the promise of them here, and the
// workspace waits for it before its realtime connection and frame are made.

const loaded: Promise<unknown> = Promise.resolve();
let runtimes: Promise<unknown> = loaded;

/** Takes the promise of the features' runtimes; answers how to take it back. */
export function registerFeatureRuntimes(pending: Promise<unknown>): () => void {
  runtimes = pending;
  // A failure is shown by the workspace, which waits on it; nothing else does.
  pending.catch(() => undefined);
  return () => {
    runtimes = loaded;
  };
}

/** Settles once the features' runtimes are loaded and registered (at once when none are loading). */
export const featureRuntimes = (): Promise<unknown> => runtimes;
