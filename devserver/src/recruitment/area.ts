import type { Area } from '../core/app.ts';
import { registerCollections } from './records.ts';
import { registerRecruitmentRoutes } from './routes.ts';
import { seedRecruitment } from './seed.ts';

/** Recruitment: job openings, candidates and their applications, screening, decisions, offers, sessions, evaluations and templates. */
export const recruitmentArea: Area = {
  name: 'recruitment',
  collections: registerCollections,
  seed: (store) => seedRecruitment(store),
  register: ({ app, router }) => registerRecruitmentRoutes(router, app),
};
