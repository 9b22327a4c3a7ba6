/**
 * The recruitment record families and the access rule of each: the rights that read every record
 * of the organisation, the rights that create and change them, and whether a member whose
 * `interview` data scope is `own` reads only their own records. Every route of a family asks its
 * rule here; the contract table in the tests holds them.
 */
export interface RecruitFamily {
  name: string;
  /** Any one of these reads the family. */
  view: readonly string[];
  /** Any one of these creates a record. */
  create: readonly string[];
  /** Any one of these changes a record. */
  edit: readonly string[];
  /** Any one of these deletes a record. */
  remove: readonly string[];
  /** Whether an own-scope member reads only records that are theirs. */
  ownScoped: boolean;
}

const family = (name: string, view: string[], create: string[], edit: string[], remove: string[] = [], ownScoped = false): RecruitFamily => ({
  name, view, create, edit, remove, ownScoped,
});

export const RECRUIT_FAMILIES = {
  overview: family('overview', ['interview.job.view', 'interview.candidate.view', 'interview.interview.view'], [], []),
  jobs: family('jobs', ['interview.job.view'], ['interview.job.create'], ['interview.job.edit'], ['interview.job.delete']),
  jobContent: family('job-content', [], ['interview.job.create', 'interview.job.edit'], []),
  candidates: family('candidates', ['interview.candidate.view'], ['interview.candidate.create'], ['interview.candidate.edit'], ['interview.candidate.delete'], true),
  screening: family('screening', ['interview.screening.view', 'interview.screening.run', 'interview.candidate.view'], ['interview.screening.run'], ['interview.interview.approve'], [], true),
  decisions: family('decisions', ['interview.decision.view'], ['interview.decision.make'], ['interview.decision.make'], [], true),
  offers: family('offers', ['interview.decision.view'], ['interview.decision.make'], ['interview.decision.make'], [], true),
  sessions: family('sessions', ['interview.interview.view'], ['interview.interview.schedule'], ['interview.interview.schedule', 'interview.interview.conduct'], [], true),
  evaluations: family('evaluations', ['interview.interview.evaluate', 'interview.interview.view'], ['interview.interview.evaluate'], ['interview.interview.edit-evaluation'], [], true),
  // What the candidate's device reported during an AI interview: read by those who conduct or
  // evaluate interviews, deleted (retention, data requests) by those who may delete candidates.
  integrity: family('integrity', ['interview.interview.conduct', 'interview.interview.evaluate'], [], [], ['interview.candidate.delete'], true),
  // The AI interviewer of a session: started, watched and steered by those who conduct interviews.
  aiInterviewer: family('ai-interviewer', ['interview.interview.conduct'], ['interview.interview.conduct'], ['interview.interview.conduct'], [], true),
  // The interviewer's spoken questions, made for those who conduct interviews.
  speech: family('speech', [], ['interview.interview.conduct'], []),
  templates: family('templates', ['interview.template.view'], ['interview.template.create'], ['interview.template.edit'], ['interview.template.delete']),
} as const satisfies Record<string, RecruitFamily>;
