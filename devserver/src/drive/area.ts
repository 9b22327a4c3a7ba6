import type { Area } from '../core/app.ts';
import { registerDriveRoutes } from './drive.ts';
import { registerCollections } from './records.ts';

/** The drive: shared drives, folders, grants and visibility, trash, stars, comments, versions and external links. */
export const driveArea: Area = {
  name: 'drive',
  collections: registerCollections,
  register: ({ app, router }) => registerDriveRoutes(router, app),
};
