import type { Area } from '../core/app.ts';
import { registerOfficeRoutes, type OfficeRooms } from './office.ts';
import { registerCollections } from './records.ts';
import { seedOffice } from './seed.ts';

/** Until the collaboration relay holds rooms, documents have no shared state to snapshot. */
const noRooms: OfficeRooms = { stateOf: () => null, restore: () => {} };

/** Office documents: the `/office` routes (documents, folders, grants, comments, versions, templates, activity, collaboration tickets). */
export const officeArea: Area = {
  name: 'office',
  collections: registerCollections,
  seed: seedOffice,
  register: ({ app, router }) => registerOfficeRoutes(router, app, noRooms),
};
