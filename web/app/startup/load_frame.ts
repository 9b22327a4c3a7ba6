// The workspace frame and the features' runtimes are not part of the first screen: they are fetched
// when a session is known to exist, usually while the splash or the gates wait on the network, so
// the workspace rarely waits for them.

import { featureRuntimes } from './workspace_ready';

type FrameModule = typeof import('../frame');

let frame: Promise<FrameModule> | null = null;

/** The frame's module, fetched once; calling it early only starts the fetch. A failed fetch is tried again on the next call. */
export function loadFrame(): Promise<FrameModule> {
  frame ??= import('../frame').catch((error: unknown) => {
    frame = null;
    throw error;
  });
  return frame;
}

/**
 * Starts fetching the frame and the features' runtimes, ignoring a failure (the workspace reports it
 * when it needs them).
 */
export function preloadWorkspace(): void {
  loadFrame().catch(() => undefined);
  void featureRuntimes();
}
