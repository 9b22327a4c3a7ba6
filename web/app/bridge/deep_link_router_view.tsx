import { useEffect } from 'react';
import { appDeepLinkTargets, startDeepLinkRouting } from './deep_link_router';

/**
 * Mounted once by the root: routes deep links into navigation for as long as
 * the page lives. `onGuestToken` lets the root switch to guest mode when a
 * meeting link arrives.
 */
export function DeepLinkRouter({ onGuestToken }: { onGuestToken?: (token: string) => void }): null {
  useEffect(() => startDeepLinkRouting(appDeepLinkTargets(onGuestToken)), [onGuestToken]);
  return null;
}
