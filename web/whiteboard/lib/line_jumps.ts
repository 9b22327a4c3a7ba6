/**
 * Line jumps: a connector with `lineJumps` set hops with a half circle over every other visible
 * connector it crosses. The segments of all connectors sit in one spatial index, so a pass over a
 * whole board looks only at segments whose boxes meet.
 */
import Flatbush from 'flatbush';
import { LINE_JUMP_RADIUS, num } from './geometry';
import { connectorPath, connectorPolyline, hasBrokenEnd, isConnector, polylinePath, routingOf } from './routing';
import type { CanvasObject, ObjectMap, Point } from './types';

/** Every segment of every connector that others jump over, with the spatial index over them. */
export interface RouteIndex {
  tree: Flatbush | null;
  /** Segment i runs from (ax[i], ay[i]) to (bx[i], by[i]) and belongs to owner[i]. */
  ax: Float64Array;
  ay: Float64Array;
  bx: Float64Array;
  by: Float64Array;
  owner: string[];
  polylines: Map<string, Point[]>;
}

/** A connector that others can jump over: not hidden, every named end object present and visible. */
function crossable(o: CanvasObject, byId: ObjectMap): boolean {
  return isConnector(o) && !o.hidden && !hasBrokenEnd(o, byId);
}

/** Builds the index over the routes of all crossable connectors of the board. */
export function buildRouteIndex(byId: ObjectMap): RouteIndex {
  const polylines = new Map<string, Point[]>();
  let count = 0;
  for (const o of byId.values()) {
    if (!crossable(o, byId)) continue;
    const pts = connectorPolyline(o, byId);
    polylines.set(o.id, pts);
    count += Math.max(0, pts.length - 1);
  }
  const ax = new Float64Array(count);
  const ay = new Float64Array(count);
  const bx = new Float64Array(count);
  const by = new Float64Array(count);
  const owner: string[] = new Array(count);
  const tree = count > 0 ? new Flatbush(count) : null;
  let i = 0;
  for (const [id, pts] of polylines) {
    for (let k = 1; k < pts.length; k++, i++) {
      const a = pts[k - 1]!;
      const b = pts[k]!;
      ax[i] = a.x; ay[i] = a.y; bx[i] = b.x; by[i] = b.y; owner[i] = id;
      tree!.add(Math.min(a.x, b.x), Math.min(a.y, b.y), Math.max(a.x, b.x), Math.max(a.y, b.y));
    }
  }
  tree?.finish();
  return { tree, ax, ay, bx, by, owner, polylines };
}

/** The crossing parameters along each segment of `pts`, ascending, against the other connectors. */
function crossings(pts: readonly Point[], selfId: string, index: RouteIndex): number[][] {
  const out: number[][] = [];
  const { tree, ax, ay, bx, by, owner } = index;
  for (let k = 1; k < pts.length; k++) {
    const a = pts[k - 1]!;
    const b = pts[k]!;
    const ts: number[] = [];
    if (tree) {
      const rx = b.x - a.x;
      const ry = b.y - a.y;
      const hits = tree.search(Math.min(a.x, b.x), Math.min(a.y, b.y), Math.max(a.x, b.x), Math.max(a.y, b.y));
      for (const j of hits) {
        if (owner[j] === selfId) continue;
        const qx = bx[j]! - ax[j]!;
        const qy = by[j]! - ay[j]!;
        const cross = rx * qy - ry * qx;
        if (Math.abs(cross) < 1e-9) continue;
        const cx = ax[j]! - a.x;
        const cy = ay[j]! - a.y;
        const t = (cx * qy - cy * qx) / cross;
        const u = (cx * ry - cy * rx) / cross;
        if (t > 0.03 && t < 0.97 && u > 0.03 && u < 0.97) ts.push(t);
      }
      ts.sort((p, q) => p - q);
    }
    out.push(ts);
  }
  return out;
}

/** The connector's path with a half-circle hop at every crossing; the plain path when nothing crosses. */
export function lineJumpPath(connector: CanvasObject, byId: ObjectMap, index: RouteIndex = buildRouteIndex(byId)): string {
  const pts = index.polylines.get(connector.id) ?? connectorPolyline(connector, byId);
  if (pts.length < 2) return connectorPath(connector, byId).path;
  const perSegment = crossings(pts, connector.id, index);
  if (perSegment.every((ts) => ts.length === 0)) {
    // Nothing to hop over: the plain path, straight from the route when it is made of lines.
    return routingOf(connector) === 'curved' ? connectorPath(connector, byId).path : polylinePath(pts);
  }
  const spacing = 2.5 * LINE_JUMP_RADIUS;
  let d = `M${num(pts[0]!.x)} ${num(pts[0]!.y)}`;
  for (let k = 1; k < pts.length; k++) {
    const a = pts[k - 1]!;
    const b = pts[k]!;
    const len = Math.hypot(b.x - a.x, b.y - a.y);
    if (len >= spacing) {
      const vx = (b.x - a.x) / len;
      const vy = (b.y - a.y) / len;
      let last = -Infinity;
      for (const t of perSegment[k - 1]!) {
        if (t - last < spacing / len) continue;
        last = t;
        const cx = a.x + (b.x - a.x) * t;
        const cy = a.y + (b.y - a.y) * t;
        const r = Math.max(1.5, Math.min(LINE_JUMP_RADIUS, t * len - 1, (1 - t) * len - 1));
        d += ` L${num(cx - vx * r)} ${num(cy - vy * r)} A${num(r)} ${num(r)} 0 0 1 ${num(cx + vx * r)} ${num(cy + vy * r)}`;
      }
    }
    d += ` L${num(b.x)} ${num(b.y)}`;
  }
  return d;
}

/** The drawn path of every connector of the board that has `lineJumps` set, from one shared index. */
export function lineJumpPaths(byId: ObjectMap): Map<string, string> {
  const index = buildRouteIndex(byId);
  const out = new Map<string, string>();
  for (const id of index.polylines.keys()) {
    const o = byId.get(id)!;
    if (o.style?.lineJumps) out.set(id, lineJumpPath(o, byId, index));
  }
  return out;
}

export { crossable as isCrossableConnector };
