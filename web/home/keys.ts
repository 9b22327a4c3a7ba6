/** Query keys of the home screens' own data. */
export const todoKeys = { all: (org: string) => ['todos', org] as const };
export const dailyBriefKeys = { home: (org: string, hours: number) => ['daily-brief', org, hours] as const };
