/** The meetings' query keys; an invalidation by a shorter key covers every key that begins with it. */
export const meetingKeys = {
  /** Every organisation's meeting list. */
  lists: () => ['meetings'] as const,
  all: (org: string) => ['meetings', org] as const,
  one: (id: string) => ['meeting', id] as const,
  messages: (id: string) => ['meeting-messages', id] as const,
  reactions: (id: string) => ['meeting-reactions', id] as const,
  raiseHands: (id: string) => ['meeting-raise-hands', id] as const,
  transcript: (id: string) => ['meeting-transcript', id] as const,
};

export const calendarKeys = {
  all: () => ['calendar-events'] as const,
  range: (org: string, from: string | null, to: string | null) => ['calendar-events', org, from, to] as const,
};

export const availabilityKeys = {
  query: (org: string, userIds: readonly string[], from: string | null, to: string | null) =>
    ['meeting-availability', org, [...userIds].sort().join(','), from, to] as const,
};
