// Office documents: documents, spreadsheets and presentations.
import { FileText } from 'lucide-react';
import { defineFeature } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'office': { officeDocumentId?: string };
    'office-document': { officeDocumentId?: string };
  }
}

export const officeFeature = defineFeature({
  id: 'office',
  views: [
    {
      id: 'office', icon: FileText, access: ['office.access'],
      page: () => import('./components/documents_page').then((m) => ({ default: m.OfficeDocumentsPage })),
    },
    {
      id: 'office-document', access: ['office.access'],
      page: () => import('./components/document_page').then((m) => ({ default: m.OfficeDocumentPage })),
    },
  ],
  navigation: [
    { group: 'office', order: 10, view: 'office', label: 'Office', internalOnly: true },
  ],
  runtime: () => import('./runtime').then((m) => m.officeRuntime),
});
