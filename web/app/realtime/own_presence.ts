import type { PresenceStatus } from '../navigation';
import { PRESENCE_INTERVAL_MS, ownPresenceStatus } from './presence';
import type { Clock } from '../platform';

/**
 * Keeps the member's own presence: activity anywhere in the window marks
 * them active; every 30 s (and on every change) the status is announced to
 * the organisation while connected. Starting or ending a call announces the
 * change at once (`watchInCall` reports such changes).
 */
export function trackOwnPresence(options: {
  clock: Clock;
  inCall(): boolean;
  watchInCall?(changed: () => void): () => void;
  canSend(): boolean;
  send(status: PresenceStatus): void;
}): { stop(): void; announce(): void } {
  const { clock } = options;
  let lastActivity = clock.now();
  let lastSent: PresenceStatus | null = null;
  let timer: unknown = null;

  const announce = (force = false) => {
    if (!options.canSend()) return;
    const status = ownPresenceStatus(clock.now() - lastActivity, options.inCall());
    if (!force && status === lastSent) return;
    lastSent = status;
    options.send(status);
  };
  const onActivity = () => {
    lastActivity = clock.now();
    announce();
  };
  const tick = () => {
    announce(true);
    timer = clock.setTimer(tick, PRESENCE_INTERVAL_MS);
  };
  const events = ['pointerdown', 'keydown', 'touchstart', 'scroll'] as const;
  for (const name of events) window.addEventListener(name, onActivity, { capture: true, passive: true });
  timer = clock.setTimer(tick, PRESENCE_INTERVAL_MS);
  const unwatch = options.watchInCall?.(() => announce());
  return {
    announce: () => announce(true),
    stop: () => {
      clock.clearTimer(timer);
      unwatch?.();
      for (const name of events) window.removeEventListener(name, onActivity, { capture: true });
    },
  };
}
