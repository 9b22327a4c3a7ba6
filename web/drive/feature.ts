// Drive: the organisation's files in My Drive and shared drives.
import { FolderKanban } from 'lucide-react';
import { defineFeature, type NoParams } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'files': NoParams;
  }
}

export const driveFeature = defineFeature({
  id: 'drive',
  views: [
    {
      id: 'files', phoneTitle: 'Drive', icon: FolderKanban, access: ['collaboration.file.view'], linkable: true,
      page: () => import('./components/drive_page').then((m) => ({ default: m.DrivePage })),
    },
  ],
  navigation: [
    { group: 'main', order: 70, view: 'files', label: 'Drive' },
  ],
  runtime: () => import('./runtime').then((m) => m.driveRuntime),
  notificationRules: [
    { order: 90, route: (p, type) => (type === 'file' || p.includes('/files/') ? { view: 'files' } : null) },
  ],
});
