import { useCallback, useState } from 'react';
import { useDeepLinks } from '../../bridge';
import { useAppStore } from '../../navigation/app_store';
import { UpdatePrompt } from '../../settings';
import { useDocumentTheme } from '../use_document_theme';
import { GuestCallPlaceholder } from './guest_call_placeholder';
import { SplashGate } from './splash_gate';

export interface AppRootProps {
  /** How long the splash stays (tests shorten it). */
  splashMs?: number;
}

/**
 * The page's root: the start-up chain in normal mode; the guest call screen
 * when a meeting link (or "Join as guest") asked for guest mode.
 */
export function AppRoot({ splashMs }: AppRootProps) {
  // null: normal mode; "": guest mode without a link yet
  const [guestToken, setGuestToken] = useState<string | null>(null);
  useDocumentTheme();

  const enterGuestMode = useCallback((token: string) => {
    setGuestToken(token);
    useAppStore.getState().setGuestMeetingToken(token);
  }, []);
  const leaveGuestMode = useCallback(() => {
    setGuestToken(null);
    useAppStore.getState().setGuestMeetingToken(null);
  }, []);

  useDeepLinks({ onGuestToken: enterGuestMode });

  if (guestToken !== null) return <GuestCallPlaceholder token={guestToken} onLeave={leaveGuestMode} />;
  return (
    <>
      <SplashGate splashMs={splashMs} onJoinAsGuest={() => enterGuestMode('')} />
      <UpdatePrompt />
    </>
  );
}
