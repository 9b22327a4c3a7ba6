import type { Presence, PresenceStatus } from '../navigation';

/** The member's own presence and how others' presence is read. */

export const PRESENCE_INTERVAL_MS = 30_000;
export const AWAY_AFTER_MS = 900_000;
export const OFFLINE_AFTER_MS = 3_600_000;
export const PRESENCE_FRESH_MS = 75_000;

const STATUSES: ReadonlySet<string> = new Set(['online', 'away', 'busy', 'offline']);

/** The status to send: "busy" in a call, else by how long the member has been idle. */
export function ownPresenceStatus(idleMs: number, inCall: boolean): PresenceStatus {
  if (inCall) return 'busy';
  if (idleMs > OFFLINE_AFTER_MS) return 'offline';
  if (idleMs > AWAY_AFTER_MS) return 'away';
  return 'online';
}

/** A received status; anything outside the known four counts as offline. */
export function presenceStatusOf(value: unknown): PresenceStatus {
  return typeof value === 'string' && STATUSES.has(value) ? (value as PresenceStatus) : 'offline';
}

/** What others see: offline without an entry, for another organisation, or older than 75 s. */
export function effectivePresence(entry: Presence | null | undefined, now: number, organisationId: string | null): PresenceStatus {
  if (!entry || entry.organisationId !== organisationId || now - entry.at > PRESENCE_FRESH_MS) return 'offline';
  return entry.status;
}

const DOT_CLASSES: Record<string, string> = {
  online: 'bg-emerald-500',
  away: 'bg-amber-400',
  busy: 'bg-rose-500',
};

export function presenceDotClass(status: string): string {
  return DOT_CLASSES[status] ?? 'bg-zinc-400';
}
