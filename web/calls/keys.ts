export const meetingKeys = {
  all: (org: string) => ['meetings', org] as const,
  one: (id: string) => ['meeting', id] as const,
};
