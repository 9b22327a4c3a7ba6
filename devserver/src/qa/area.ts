import type { Area } from '../core/app.ts';
import { registerQaCollections } from './records.ts';
import { registerQaRoutes } from './routes.ts';
import { seedQa } from './seed.ts';

/** The QA bug tracker of projects. */
export const qaArea: Area = {
  name: 'qa',
  collections: registerQaCollections,
  seed: seedQa,
  register({ app, router }) {
    registerQaRoutes(router, app);
  },
};
