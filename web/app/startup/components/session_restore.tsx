import { useEffect } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { startupKeys } from '../keys';
import { useStoredSessionQuery } from '../queries';
import { signOutAndReload } from '../sign_out';
import { GateButton, GateMessage, GateSpinner } from './gate_screens';
import { SignInScreen } from './sign_in_screen';

export const SESSION_RESTORE_TEXT = {
  title: "Couldn't restore your session",
  text: 'Check your connection and try again — you are still signed in on this device.',
  retry: 'Retry',
  signOut: 'Sign out',
};

export interface SessionRestoreProps {
  onAuthenticated(): void;
  onJoinAsGuest?: () => void;
}

/** The retry offer shown while a stored session cannot be renewed; the network coming back retries too. */
function RestoreOffer() {
  const client = useQueryClient();
  useEffect(() => {
    const retry = () => void client.invalidateQueries({ queryKey: startupKeys.accessToken() });
    window.addEventListener('online', retry);
    return () => window.removeEventListener('online', retry);
  }, [client]);
  const T = SESSION_RESTORE_TEXT;
  return (
    <GateMessage
      testId="session-restore"
      title={T.title}
      text={T.text}
      actions={
        <>
          <GateButton label={T.retry} onClick={() => void client.invalidateQueries({ queryKey: startupKeys.accessToken() })} />
          <GateButton variant="secondary" label={T.signOut} onClick={() => void signOutAndReload()} />
        </>
      }
    />
  );
}

/** Without a usable access token: the sign-in screen, or the retry offer when a stored session exists. */
export function SessionRestore({ onAuthenticated, onJoinAsGuest }: SessionRestoreProps) {
  const stored = useStoredSessionQuery();
  if (stored.isPending) return <GateSpinner />;
  if (!stored.data) return <SignInScreen onAuthenticated={onAuthenticated} onJoinAsGuest={onJoinAsGuest} />;
  return <RestoreOffer />;
}
