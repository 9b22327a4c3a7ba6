/** Query keys of whiteboards, from one place. */
import type { CanvasListParams } from './api';

export const canvasKeys = {
  all: () => ['canvas'] as const,
  list: (params?: CanvasListParams | null) => ['canvas', 'list', params ?? null] as const,
  lists: () => ['canvas', 'list'] as const,
  detail: (id: string) => ['canvas', 'detail', id] as const,
  templates: () => ['canvas', 'templates'] as const,
  versions: (id: string) => ['canvas', 'versions', id] as const,
};
