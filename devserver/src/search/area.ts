import type { Area } from '../core/app.ts';
import { registerSearchRoutes } from './search.ts';

/** Search over what the caller may read. */
export const searchArea: Area = {
  name: 'search',
  register: ({ app, router }) => registerSearchRoutes(router, app),
};
