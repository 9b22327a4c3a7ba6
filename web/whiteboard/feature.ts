// Whiteboard: canvases and boards.
import { PenTool, Presentation } from 'lucide-react';
import { defineFeature, linkSegment } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'canvas': { canvasId?: string; commentId?: string };
    'canvas-board': { canvasId?: string; commentId?: string };
  }
  interface CreateKinds {
    'canvas': true;
  }
}

const CANVAS = linkSegment('canvases');

export const whiteboardFeature = defineFeature({
  id: 'whiteboard',
  views: [
    {
      id: 'canvas',
      icon: Presentation,
      access: ['collaboration.canvas.view', 'collaboration.access'],
      page: () => import('./components/board_list_page').then((m) => ({ default: m.WhiteboardListPage })),
    },
    {
      id: 'canvas-board',
      access: ['collaboration.canvas.view', 'collaboration.access'],
      page: () => import('./components/board_page').then((m) => ({ default: m.WhiteboardBoardPage })),
    },
  ],
  navigation: [
    { group: 'main', order: 60, view: 'canvas', label: 'Whiteboard', activeViews: ['canvas-board'] },
  ],
  runtime: () => import('./runtime').then((m) => m.whiteboardRuntime),
  createActions: [
    // A canvas is made on its page.
    { kind: 'canvas', label: 'New canvas', icon: PenTool, permission: 'collaboration.canvas.create', order: 50, view: 'canvas' },
  ],
  notificationRules: [
    {
      order: 40,
      route: (p) => {
        const id = CANVAS.exec(p)?.[1];
        return id ? { view: 'canvas-board', params: { canvasId: id } } : null;
      },
    },
  ],
});
