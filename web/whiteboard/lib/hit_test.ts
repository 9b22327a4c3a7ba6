/**
 * Hit tests: which object lies under the pointer. `hitTestObjects` looks at every object;
 * `buildHitIndex` and `hitTestIndexed` give the same answer through a spatial index, for boards
 * with thousands of objects.
 */
import Flatbush from 'flatbush';
import { CONNECTOR_HIT_TOLERANCE, FRAME_EDGE_BAND, FRAME_TITLE_BAND, boundsOfPoints, pointInRect } from './geometry';
import { connectorPolyline, distanceToPolyline, hasBrokenEnd, isConnector } from './routing';
import type { CanvasObject, ObjectMap, Point } from './types';

/** Whether p hits this one object (the object is visible); a connector's route may come ready-made. */
function hits(o: CanvasObject, p: Point, t: number, byId: ObjectMap, route?: readonly Point[]): boolean {
  if (isConnector(o)) {
    if (!route && hasBrokenEnd(o, byId)) return false;
    return distanceToPolyline(route ?? connectorPolyline(o, byId), p) <= CONNECTOR_HIT_TOLERANCE + t;
  }
  if (!pointInRect(p, { x: o.x - t, y: o.y - t, w: o.width + 2 * t, h: o.height + 2 * t })) return false;
  if (o.type !== 'FRAME') return true;
  // A frame lets the pointer through to what lies on it, except on its title band and its edges.
  return (
    p.y < o.y + FRAME_TITLE_BAND ||
    p.x - o.x <= FRAME_EDGE_BAND ||
    o.x + o.width - p.x <= FRAME_EDGE_BAND ||
    o.y + o.height - p.y <= FRAME_EDGE_BAND
  );
}

/** The topmost visible object under p (highest zIndex; among equals the earlier one); null when none. */
export function hitTestObjects(
  objects: Iterable<CanvasObject>,
  p: Point,
  t = 0,
  byId?: ObjectMap,
): CanvasObject | null {
  const list = Array.isArray(objects) ? (objects as CanvasObject[]) : [...objects];
  const map = byId ?? new Map(list.map((o) => [o.id, o]));
  let best: CanvasObject | null = null;
  for (const o of list) {
    if (o.hidden) continue;
    if (best && o.zIndex <= best.zIndex) continue;
    if (hits(o, p, t, map)) best = o;
  }
  return best;
}

export interface HitIndex {
  tree: Flatbush | null;
  objects: CanvasObject[];
  /** The route of each indexed connector, by the same position as `objects`. */
  routes: (Point[] | undefined)[];
  byId: ObjectMap;
}

/**
 * Indexes the objects that can be hit (visible; connectors whose ends all exist and show) by their
 * rectangles, connectors by their routes. Build it again when the objects change.
 */
export function buildHitIndex(byId: ObjectMap): HitIndex {
  const objects: CanvasObject[] = [];
  const routes: (Point[] | undefined)[] = [];
  for (const o of byId.values()) {
    if (o.hidden) continue;
    if (isConnector(o)) {
      if (hasBrokenEnd(o, byId)) continue;
      routes.push(connectorPolyline(o, byId));
    } else routes.push(undefined);
    objects.push(o);
  }
  const tree = objects.length > 0 ? new Flatbush(objects.length) : null;
  for (let i = 0; i < objects.length; i++) {
    const o = objects[i]!;
    const route = routes[i];
    const r = route ? boundsOfPoints(route)! : { x: o.x, y: o.y, w: o.width, h: o.height };
    tree!.add(r.x, r.y, r.x + r.w, r.y + r.h);
  }
  tree?.finish();
  return { tree, objects, routes, byId };
}

/** The same answer as `hitTestObjects` over the indexed objects. */
export function hitTestIndexed(index: HitIndex, p: Point, t = 0): CanvasObject | null {
  if (!index.tree) return null;
  const reach = CONNECTOR_HIT_TOLERANCE + Math.max(0, t);
  const found = index.tree.search(p.x - reach, p.y - reach, p.x + reach, p.y + reach);
  found.sort((a, b) => a - b);
  let best: CanvasObject | null = null;
  for (const i of found) {
    const o = index.objects[i]!;
    if (best && o.zIndex <= best.zIndex) continue;
    if (hits(o, p, t, index.byId, index.routes[i])) best = o;
  }
  return best;
}
