/** Recruitment query keys: "interview", the entity, the organisation key, then the parameters. */
export const interviewKeys = {
  all: () => ['interview'] as const,
  overview: (org: string) => ['interview', 'overview', org] as const,
  jobs: (org: string, status?: string) => ['interview', 'jobs', org, status ?? 'all'] as const,
  sessions: (org: string, upcoming: boolean) => ['interview', 'sessions', org, upcoming ? 'upcoming' : 'all'] as const,
  pendingEvaluations: (org: string) => ['interview', 'pending-evaluations', org] as const,
};
