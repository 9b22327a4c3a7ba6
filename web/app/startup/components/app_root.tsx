import { Suspense, useCallback, useEffect, useState } from 'react';
import { extractMeetingJoinToken, useDeepLinks } from '../../bridge';
import { useAppStore } from '../../navigation';
import { UpdatePromptSlot, useDocumentTheme } from '../../settings';
import { registeredGuestScreen } from '../guest_screen_registry';
import { releaseSplashImages } from '../lib/splash_images';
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
  // A page opened at an address carrying /join/<token> starts in guest mode, without the splash.
  useState(() => {
    const token = extractMeetingJoinToken(window.location.pathname);
    if (token) useAppStore.getState().setGuestMeetingToken(token);
  });
  // null: normal mode; "": guest mode without a link yet. Kept in the store, so a screen (the join dialog) may enter it too.
  const guestToken = useAppStore((state) => state.guestMeetingToken);
  useDocumentTheme();

  const enterGuestMode = useCallback((token: string) => useAppStore.getState().setGuestMeetingToken(token), []);
  const leaveGuestMode = useCallback(() => {
    useAppStore.getState().setGuestMeetingToken(null);
    // a page opened at /join/<token> goes back to the app's own address, so a reload does not rejoin
    if (extractMeetingJoinToken(window.location.pathname)) window.history.replaceState(window.history.state, '', '/');
  }, []);

  useDeepLinks({ onGuestToken: enterGuestMode });
  // A page opened in guest mode never shows the splash: its picture behind the page goes at once.
  useEffect(() => {
    if (guestToken !== null) releaseSplashImages();
  }, [guestToken]);

  if (guestToken !== null) {
    const GuestScreen = registeredGuestScreen();
    if (!GuestScreen) return <GuestCallPlaceholder token={guestToken} onLeave={leaveGuestMode} />;
    return (
      <Suspense fallback={null}>
        <GuestScreen key={guestToken} initialToken={guestToken} onExit={leaveGuestMode} />
      </Suspense>
    );
  }
  return (
    <>
      <SplashGate splashMs={splashMs} onJoinAsGuest={() => enterGuestMode('')} />
      <UpdatePromptSlot />
    </>
  );
}
