// Whiteboard: canvases and boards.
import { Presentation } from 'lucide-react';
import { defineFeature } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'canvas': { canvasId?: string; commentId?: string };
    'canvas-board': { canvasId?: string; commentId?: string };
  }
}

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
});
