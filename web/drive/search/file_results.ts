import type { SearchSource } from '../../app/manifest';

/** The server's files open the drive (the palette lists the organisation's files itself). */
export const fileResults: SearchSource = {
  id: 'drive-files',
  order: 40,
  serverKinds: {
    file: { label: 'File', entry: () => ({ view: 'files' }) },
  },
};
