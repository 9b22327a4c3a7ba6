export const meetingKeys = { all: (org: string) => ['meetings', org] as const };
