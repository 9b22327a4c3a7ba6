/**
 * Query keys the connection itself reads. Features patch and invalidate their
 * own keys in the handlers they register.
 */

/** The channel list as messaging caches it; notifications read channel names from it. */
export const channelKeys = {
  all: () => ['channels'] as const,
  list: (org: string) => ['channels', org] as const,
};
