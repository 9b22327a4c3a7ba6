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
    { id: 'office', label: 'Office', icon: FileText, access: ['office.access'], placeholder: true },
    { id: 'office-document', label: 'Office document', access: ['office.access'], placeholder: true },
  ],
  navigation: [
    { group: 'office', order: 10, view: 'office', label: 'Office', internalOnly: true },
  ],
});
