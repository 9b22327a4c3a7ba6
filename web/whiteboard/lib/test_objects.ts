/** Small board objects for tests. */
import type { CanvasObject } from './types';

export function box(id: string, x: number, y: number, width = 100, height = 100, extra: Partial<CanvasObject> = {}): CanvasObject {
  return {
    id, canvasId: 'c1', type: 'SHAPE', x, y, width, height, rotation: 0, zIndex: 0, parentId: null,
    locked: false, hidden: false, version: 1, style: {}, metadata: {}, ...extra,
  };
}

export function connector(id: string, from: string | null, to: string | null, extra: Partial<CanvasObject> = {}, metadata: Record<string, unknown> = {}): CanvasObject {
  return box(id, 0, 0, 0, 0, {
    type: 'CONNECTOR',
    ...extra,
    metadata: { ...(from ? { startObjectId: from } : {}), ...(to ? { endObjectId: to } : {}), ...metadata },
  });
}

export function mapOf(...objects: CanvasObject[]): Map<string, CanvasObject> {
  return new Map(objects.map((o) => [o.id, o]));
}
