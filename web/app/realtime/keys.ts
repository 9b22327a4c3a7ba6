/**
 * Query keys of the families the connection itself still patches or
 * invalidates (meetings and the calendar). Features with a folder of their own
 * patch their keys in the handlers they register.
 */

/** The channel list as messaging caches it; notifications read channel names from it. */
export const channelKeys = {
  all: () => ['channels'] as const,
  list: (org: string) => ['channels', org] as const,
};

export const meetingKeys = {
  all: () => ['meetings'] as const,
  meeting: (id: string) => ['meeting', id] as const,
  messages: (id: string) => ['meeting-messages', id] as const,
  reactions: (id: string) => ['meeting-reactions', id] as const,
  raiseHands: (id: string) => ['meeting-raise-hands', id] as const,
};

export const calendarKeys = { all: () => ['calendar-events'] as const };
