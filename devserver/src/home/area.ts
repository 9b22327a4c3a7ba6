import type { Area } from '../core/app.ts';
import { registerHomeFixtureRoutes } from './home_fixtures.ts';
import { registerCollections, registerHomeRecordRoutes } from './home_records.ts';

/** Home: the member's to-dos and attendance punches, and the fixtures the dashboards read. */
export const homeArea: Area = {
  name: 'home',
  collections: registerCollections,
  register({ app, router }) {
    registerHomeRecordRoutes(router, app);
    registerHomeFixtureRoutes(router, app);
  },
};
