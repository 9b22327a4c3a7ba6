import { useCallback, useEffect, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { hasStoredSession, setOnSessionCleared } from '../../auth';
import { clock } from '../../platform';
import { preloadWorkspace } from '../load_frame';
import { AuthGate } from './auth_gate';
import { SplashScreen } from './splash_screen';

export const SPLASH_MIN_MS = 4000;

export interface SplashGateProps {
  onJoinAsGuest?: () => void;
  /** How long the splash stays (tests shorten it). */
  splashMs?: number;
}

/**
 * The splash for 4 s on every start, then the gate chain. Every sign-in,
 * sign-out and loss of session clears the query cache and remounts the chain.
 */
export function SplashGate({ onJoinAsGuest, splashMs = SPLASH_MIN_MS }: SplashGateProps) {
  const client = useQueryClient();
  const [splashOver, setSplashOver] = useState(false);
  const [generation, setGeneration] = useState(0);

  useEffect(() => {
    const timer = clock().setTimer(() => setSplashOver(true), splashMs);
    return () => clock().clearTimer(timer);
  }, [splashMs]);

  // A member with a stored session goes on to the workspace: its frame and the features' runtimes are fetched while the splash shows.
  useEffect(() => {
    void hasStoredSession().then((stored) => stored && preloadWorkspace(), () => undefined);
  }, []);

  const restart = useCallback(() => {
    client.clear();
    setGeneration((g) => g + 1);
  }, [client]);

  useEffect(() => {
    setOnSessionCleared(restart);
    return () => setOnSessionCleared(null);
  }, [restart]);

  if (!splashOver) return <SplashScreen />;
  return <AuthGate key={generation} onAuthenticated={restart} onJoinAsGuest={onJoinAsGuest} />;
}
