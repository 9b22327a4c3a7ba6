import { subscribeSession } from '../app/auth';
import type { FeatureRuntime } from '../app/manifest';
import { officeRealtimeHandlers } from './realtime';

/**
 * At sign-out the local copies of office documents go, except those holding edits the server
 * does not have yet, which stay for their member (another member never reads them).
 */
export function startOffice(): () => void {
  return subscribeSession((event) => {
    if (event !== 'cleared') return;
    void import('./local_copy').then(({ clearCopiesAtSignOut, copyStore }) => clearCopiesAtSignOut(copyStore())).catch(() => undefined);
  });
}

/** Office documents at start-up: their realtime handlers and the sign-out rule of local copies. */
export const officeRuntime: FeatureRuntime = { realtime: officeRealtimeHandlers, start: startOffice };
