/**
 * Query keys of the foundation, one factory per family, so hooks,
 * invalidations and realtime patches name the same data. The first element
 * names the entity; organisation-wide data carries the organisation key
 * (`activeOrganisationKey()`, "none" without one) second; then the hook's
 * arguments in order, id lists sorted. Invalidation is by prefix.
 */

const sortedIds = (ids: readonly string[]) => [...ids].sort();

export const meKeys = { me: () => ['me'] as const };
export const userKeys = {
  all: () => ['users'] as const,
  byIds: (ids: readonly string[]) => ['users', sortedIds(ids)] as const,
};
export const sessionKeys = { all: () => ['auth-sessions'] as const };
export const preferenceKeys = { all: () => ['user-preferences'] as const };
export const mfaKeys = { status: () => ['mfa-status'] as const };
export const organisationKeys = { all: () => ['organisations'] as const };
export const meContextKeys = {
  all: () => ['me-context'] as const,
  forOrganisation: (org: string) => ['me-context', org] as const,
};
export const notificationKeys = {
  all: (org: string) => ['notifications', org] as const,
  list: (org: string, unreadOnly: boolean) => ['notifications', org, unreadOnly ? 'true' : 'false'] as const,
  preference: (org: string, eventType: string) => ['notification-preference', org, eventType] as const,
  unreadCount: (org: string) => ['unread-count', org] as const,
  counts: (org: string) => ['notification-counts', org] as const,
};
/** The channel list as messaging caches it; notifications read channel names from it. */
export const channelKeys = {
  all: () => ['channels'] as const,
  list: (org: string) => ['channels', org] as const,
};
export const fileKeys = {
  file: (id: string) => ['file', id] as const,
  usage: (org: string) => ['file-usage', org] as const,
  all: (org: string) => ['files', org] as const,
  project: (org: string) => ['files', org, 'resource:project'] as const,
  resource: (org: string, type: string, id: string) => ['files', org, `resource:${type}`, id] as const,
  meetingRecordings: (org: string) => ['meeting-recordings', org] as const,
  externalShares: (fileId: string) => ['external-shares', fileId] as const,
};
