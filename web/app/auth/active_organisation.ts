import { readStoredValue, writeStoredValue } from '../platform';

/** The organisation whose data the client shows; memory first, then web storage (one launch). */

export const ACTIVE_ORGANISATION_KEY = 'zentrova-one:organisationId';

let active: string | null | undefined;
const listeners = new Set<() => void>();

export function getActiveOrganisation(): string | null {
  if (active === undefined) active = readStoredValue(ACTIVE_ORGANISATION_KEY) || null;
  return active;
}

export function setActiveOrganisation(id: string | null): void {
  active = id || null;
  writeStoredValue(ACTIVE_ORGANISATION_KEY, active);
  for (const listener of listeners) listener();
}

/** The organisation part of query keys: the active id, or "none". */
export function activeOrganisationKey(): string {
  return getActiveOrganisation() ?? 'none';
}

export function subscribeActiveOrganisation(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
