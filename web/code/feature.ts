// Code workspaces: the list and one workspace with its editor, explorer and review panel (pages load on first use).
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
    {
      id: 'code', icon: CodeXml, access: ['collaboration.code.view', 'collaboration.access'],
      page: () => import('./components/code_workspaces_page').then((m) => ({ default: m.CodeWorkspacesPage })),
    },
    {
      id: 'code-workspace', access: ['collaboration.code.view', 'collaboration.access'],
      page: () => import('./components/code_workspace_page').then((m) => ({ default: m.CodeWorkspacePage })),
    },
  ],
  runtime: () => import('./realtime').then((m) => m.codeRuntime),
  navigation: [
    { group: 'main', order: 80, view: 'code', label: 'Code', activeViews: ['code-workspace'], prefKey: 'showCodeWorkspace' },
  ],
});
