import type { FeatureRuntime, SearchSource } from '../app/manifest';

/** The server's candidates and interview sessions open the interview module. */
export const recruitmentResults: SearchSource = {
  id: 'interview',
  order: 100,
  serverKinds: {
    candidate: { label: 'Candidate', entry: () => ({ view: 'interview' }) },
    'interview-session': { label: 'Interview session', entry: () => ({ view: 'interview' }) },
  },
};

/** Recruitment at start-up: its results of the search palette. */
export const recruitmentRuntime: FeatureRuntime = { search: [recruitmentResults] };
