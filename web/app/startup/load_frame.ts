// The workspace frame (and through it the features' definitions it composes) is not part of the first
// screen: it is fetched when a session is known to exist, usually while the splash or the gates wait
// on the network, so the workspace rarely waits for it.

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

/** Starts fetching the frame, ignoring a failure (the workspace reports it when it needs the frame). */
export function preloadFrame(): void {
  loadFrame().catch(() => undefined);
}
