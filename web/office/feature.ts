// Office documents (pages to come).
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
    { id: 'office', icon: FileText, access: ['office.access'] },
    { id: 'office-document', access: ['office.access'] },
  ],
  navigation: [
    { group: 'office', order: 10, view: 'office', label: 'Office', internalOnly: true },
  ],
});
