import { useEffect, useState } from 'react';
import { setAppliedTimeZone } from '../../lib/time_zone';
import { useAppStore } from '../../navigation';
import type { PresenceStatus } from '../../navigation/view_params';
import { effectivePresence, PRESENCE_FRESH_MS } from '../../realtime/presence';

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
