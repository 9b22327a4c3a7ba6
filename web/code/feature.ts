// Code workspaces (pages to come).
import { CodeXml } from 'lucide-react';
import { defineFeature } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'code': { codeWorkspaceId?: string };
    'code-workspace': { codeWorkspaceId?: string };
  }
}

export const codeFeature = defineFeature({
  id: 'code',
  views: [
    { id: 'code', icon: CodeXml, access: ['collaboration.code.view', 'collaboration.access'] },
    { id: 'code-workspace', access: ['collaboration.code.view', 'collaboration.access'] },
  ],
  navigation: [
    { group: 'main', order: 80, view: 'code', label: 'Code', activeViews: ['code-workspace'], prefKey: 'showCodeWorkspace' },
  ],
});
