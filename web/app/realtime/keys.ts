/**
 * Query keys of the families the realtime connection patches or invalidates.
 * Messaging keeps its conversations under these keys, so a live event and a
 * screen's own mutation name the same cache entries.
 */

export const messageKeys = {
  all: () => ['messages'] as const,
  organisation: (org: string) => ['messages', org] as const,
  channel: (org: string, channelId: string) => ['messages', org, channelId] as const,
};

export const threadKeys = {
  all: () => ['thread'] as const,
  thread: (org: string, parentId: string) => ['thread', org, parentId] as const,
  participants: (parentId: string) => ['thread-participants', parentId] as const,
};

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
