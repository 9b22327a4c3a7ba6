/** Small shared facts about board objects: ids, centres, frames, line objects, stacking. */
import { objectCentre, pointInRect } from './geometry';
import type { CanvasObject, Point } from './types';

export { objectCentre };

/** A fresh object id: a random UUID where the platform offers one, else a time-and-random id. */
export function newObjectId(
  random: { randomUUID?: () => string } | undefined = globalThis.crypto,
  now: () => number = Date.now,
): string {
  if (random && typeof random.randomUUID === 'function') return random.randomUUID();
  return `obj-${now()}-${Math.random().toString(36).slice(2, 10)}`;
}

/** "CONNECTOR", "ARROW" and "PEN". */
export function isLineObject(object: Pick<CanvasObject, 'type'>): boolean {
  return object.type === 'CONNECTOR' || object.type === 'ARROW' || object.type === 'PEN';
}

/** The visible frame with the highest zIndex whose rectangle holds the point (edges included); null when none. */
export function frameAtPoint(objects: Iterable<CanvasObject>, point: Point): CanvasObject | null {
  let best: CanvasObject | null = null;
  for (const o of objects) {
    if (o.type !== 'FRAME' || o.hidden) continue;
    if (!pointInRect(point, { x: o.x, y: o.y, w: o.width, h: o.height })) continue;
    if (!best || o.zIndex > best.zIndex) best = o;
  }
  return best;
}

/** The objects inside the frames among `ids` (by parent or by centre), one level deep, not already in `ids`. */
export function frameChildren(objects: Iterable<CanvasObject>, ids: Iterable<string>): CanvasObject[] {
  const chosen = new Set(ids);
  const all = [...objects];
  const frames = all.filter((o) => o.type === 'FRAME' && chosen.has(o.id));
  if (frames.length === 0) return [];
  const frameIds = new Set(frames.map((f) => f.id));
  return all.filter((o) => {
    if (chosen.has(o.id) || o.type === 'FRAME' || isLineObject(o)) return false;
    if (o.parentId !== null && frameIds.has(o.parentId)) return true;
    const c = objectCentre(o);
    return frames.some((f) => pointInRect(c, { x: f.x, y: f.y, w: f.width, h: f.height }));
  });
}

/** All objects by zIndex ascending; ties keep map order. */
export function objectsInStackOrder(objects: ReadonlyMap<string, CanvasObject>): CanvasObject[] {
  return [...objects.values()].sort((a, b) => a.zIndex - b.zIndex);
}

/** The board's highest zIndex, at least 0. */
export function topZIndex(objects: ReadonlyMap<string, CanvasObject>): number {
  let top = 0;
  for (const o of objects.values()) if (o.zIndex > top) top = o.zIndex;
  return top;
}
