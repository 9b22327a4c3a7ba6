import { useEffect, useRef } from 'react';
import { appDeepLinkTargets, startDeepLinkRouting } from './deep_link_router';

export interface DeepLinkHandlers {
  /** A meeting join link arrived: the root switches to guest mode with its token. */
  onGuestToken?(token: string): void;
}

/**
 * Used once by the root: routes deep links into navigation for as long as the
 * page lives (inside the shell; nothing outside it). The latest handlers are
 * used, so a new callback each render does not restart the router.
 */
export function useDeepLinks(handlers: DeepLinkHandlers = {}): void {
  const latest = useRef(handlers);
  latest.current = handlers;
  useEffect(() => startDeepLinkRouting(appDeepLinkTargets((token) => latest.current.onGuestToken?.(token))), []);
}

/** The same as a component, for roots that mount it. */
export function DeepLinkRouter(props: DeepLinkHandlers): null {
  useDeepLinks(props);
  return null;
}
