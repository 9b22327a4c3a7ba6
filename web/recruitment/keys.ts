import type { QueryKey } from '@tanstack/react-query';

/**
 * Recruitment query keys: "interview", the entity, the organisation key ("none" without one), then the
 * parameters. Keys of one record put its id before the organisation-free parts ([interview, sessions, id,
 * evaluations]), so [interview, sessions] reaches every session list and every session's records.
 */
export const interviewKeys = {
  all: (): QueryKey => ['interview'],
  overview: (org: string): QueryKey => ['interview', 'overview', org],
  jobs: (org: string, status?: string): QueryKey => ['interview', 'jobs', org, status || 'all'],
  candidates: (org: string, status?: string): QueryKey => ['interview', 'candidates', org, status || 'all'],
  offers: (org: string): QueryKey => ['interview', 'offers', org],
  decisions: (org: string): QueryKey => ['interview', 'decisions', org],
  sessions: (org: string, upcoming = false): QueryKey => ['interview', 'sessions', org, upcoming ? 'upcoming' : 'all'],
  pendingEvaluations: (org: string): QueryKey => ['interview', 'evaluations', 'pending', org],
  screening: (applicationId?: string | null): QueryKey => ['interview', 'applications', applicationId || 'none', 'screening'],
  transcript: (sessionId?: string | null): QueryKey => ['interview', 'sessions', sessionId || 'none', 'ai', 'transcript'],
  sessionEvaluations: (sessionId?: string | null): QueryKey => ['interview', 'sessions', sessionId || 'none', 'evaluations'],
  integrity: (sessionId?: string | null): QueryKey => ['interview', 'sessions', sessionId || 'none', 'integrity'],
  templates: (org: string): QueryKey => ['interview', 'templates', org],
};

/** Key prefixes the writes invalidate. */
export const interviewFamilies = {
  jobs: ['interview', 'jobs'] as QueryKey,
  candidates: ['interview', 'candidates'] as QueryKey,
  overview: ['interview', 'overview'] as QueryKey,
  offers: ['interview', 'offers'] as QueryKey,
  decisions: ['interview', 'decisions'] as QueryKey,
  sessions: ['interview', 'sessions'] as QueryKey,
  evaluations: ['interview', 'evaluations'] as QueryKey,
  templates: ['interview', 'templates'] as QueryKey,
  files: ['files'] as QueryKey,
};
