import type { Area } from '../core/app.ts';
import { registerFileRoutes } from './files.ts';
import { registerCollections } from './records.ts';

/** Files: presigned single and multipart uploads, the form upload, records, downloads and previews. */
export const filesArea: Area = {
  name: 'files',
  collections: registerCollections,
  register: ({ app, router }) => registerFileRoutes(router, app),
};
