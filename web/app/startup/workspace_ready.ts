// The features' runtimes (realtime handlers, search sources, what they hand the frame) are not part
// of the first screen: the feature list hands over how to load them here, and the workspace asks for
// them (a known session asks ahead) and waits before its realtime connection and frame are made.

const none: Promise<unknown> = Promise.resolve();
let load: (() => Promise<unknown>) | null = null;
let runtimes: Promise<unknown> | null = null;

/** Takes how to load the features' runtimes (or the promise of them); answers how to take it back. */
export function registerFeatureRuntimes(loader: (() => Promise<unknown>) | Promise<unknown>): () => void {
  load = typeof loader === 'function' ? loader : () => loader;
  runtimes = null;
  return () => {
    load = null;
    runtimes = null;
  };
}

/** Loads the features' runtimes on the first call; settles once they are registered (at once when there are none to load). */
export function featureRuntimes(): Promise<unknown> {
  if (!runtimes) {
    runtimes = load ? load() : none;
    // A failure is shown by the workspace, which waits on it; an early call only starts the load.
    runtimes.catch(() => undefined);
  }
  return runtimes;
}
