import { useEffect, useState } from 'react';
import { setAppliedTimeZone } from '../../lib';
import { useAppStore } from '../../navigation';
import type { PresenceStatus } from '../../navigation';
import { effectivePresence, PRESENCE_FRESH_MS } from '../../realtime';

/** Dates follow the organisation's time zone; one without a zone clears it. */
export function useOrganisationTimeZone(timezone: string | null | undefined): void {
  useEffect(() => setAppliedTimeZone(timezone ?? null), [timezone]);
}

export const OWN_PRESENCE_TICK_MS = PRESENCE_FRESH_MS / 2;

/** The member's own effective presence, re-read every 37.5 s so a stale entry turns offline. */
export function useOwnPresence(userId: string | undefined): PresenceStatus {
  const entry = useAppStore((s) => (userId ? s.presenceByUser[userId] : undefined));
  const organisationId = useAppStore((s) => s.organisationId);
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), OWN_PRESENCE_TICK_MS);
    return () => clearInterval(timer);
  }, []);
  return effectivePresence(entry, now, organisationId);
}
