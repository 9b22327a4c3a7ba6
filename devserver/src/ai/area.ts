import type { Area } from '../core/app.ts';
import { registerAiRoutes } from './ai.ts';
import { registerCollections } from './records.ts';

/** The assistant: canned answers from readable sources and the actions it proposes. */
export const aiArea: Area = {
  name: 'ai',
  collections: registerCollections,
  register: ({ app, router }) => registerAiRoutes(router, app),
};
