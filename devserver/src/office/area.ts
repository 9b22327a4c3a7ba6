import type { Area } from '../core/app.ts';
import { registerOfficeAiRoutes } from './ai.ts';
import { officeRooms } from './collab.ts';
import { registerOfficeRoutes } from './office.ts';
import { registerCollections } from './records.ts';
import { seedOffice } from './seed.ts';

/**
 * Office documents: the `/office` routes (documents, folders, grants, comments, versions,
 * templates, activity, collaboration tickets), the office assistant on /ai/office and their live rooms on /office-collab/{id} (the shared collaboration relay).
 * OFFICE_COLLAB_DIR names a folder where rooms are kept across restarts.
 */
export const officeArea: Area = {
  name: 'office',
  collections: registerCollections,
  seed: seedOffice,
  register({ app, router }) {
    registerOfficeRoutes(router, app, officeRooms(app, app.collab, process.env.OFFICE_COLLAB_DIR || null));
    registerOfficeAiRoutes(router, app);
  },
};
