import type { Area } from '../core/app.ts';
import { registerOfficeAiRoutes } from './ai.ts';
import { createCollabRelay } from './collab.ts';
import { registerOfficeRoutes } from './office.ts';
import { registerCollections } from './records.ts';
import { seedOffice } from './seed.ts';

/**
 * Office documents: the `/office` routes (documents, folders, grants, comments, versions,
 * templates, activity, collaboration tickets), the office assistant on /ai/office and the collaboration relay on /office-collab/{id}.
 * OFFICE_COLLAB_DIR names a folder where rooms are kept across restarts.
 */
export const officeArea: Area = {
  name: 'office',
  collections: registerCollections,
  seed: seedOffice,
  register({ app, router, onUpgrade, onReset, onClose }) {
    const relay = createCollabRelay(app, process.env.OFFICE_COLLAB_DIR || null);
    registerOfficeRoutes(router, app, relay);
    registerOfficeAiRoutes(router, app);
    onUpgrade((req, socket, head) => relay.handleUpgrade(req, socket, head));
    onReset(() => relay.reset());
    onClose(() => relay.reset());
  },
};
