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
  /** The index of each connector's first segment; its segments follow in order. */
  firstSegment: Map<string, number>;
  /** Crossing parameters of every segment, worked out on first use for the whole board. */
  crossings?: number[][];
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
  const firstSegment = new Map<string, number>();
  let i = 0;
  for (const [id, pts] of polylines) {
    firstSegment.set(id, i);
    for (let k = 1; k < pts.length; k++, i++) {
      const a = pts[k - 1]!;
      const b = pts[k]!;
      ax[i] = a.x; ay[i] = a.y; bx[i] = b.x; by[i] = b.y; owner[i] = id;
      tree!.add(Math.min(a.x, b.x), Math.min(a.y, b.y), Math.max(a.x, b.x), Math.max(a.y, b.y));
    }
  }
  tree?.finish();
  return { tree, ax, ay, bx, by, owner, polylines, firstSegment };
}

/** Where segment i meets segment j, as [t along i, u along j], or null when they do not cross inside. */
function meet(index: RouteIndex, i: number, j: number): [number, number] | null {
  const { ax, ay, bx, by } = index;
  const rx = bx[i]! - ax[i]!;
  const ry = by[i]! - ay[i]!;
  const qx = bx[j]! - ax[j]!;
  const qy = by[j]! - ay[j]!;
  const cross = rx * qy - ry * qx;
  if (Math.abs(cross) < 1e-9) return null;
  const cx = ax[j]! - ax[i]!;
  const cy = ay[j]! - ay[i]!;
  const t = (cx * qy - cy * qx) / cross;
  const u = (cx * ry - cy * rx) / cross;
  return t > 0.03 && t < 0.97 && u > 0.03 && u < 0.97 ? [t, u] : null;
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
      // The work happens in the filter, which keeps nothing, so a search allocates no result list.
      tree.search(Math.min(a.x, b.x), Math.min(a.y, b.y), Math.max(a.x, b.x), Math.max(a.y, b.y), (j) => {
        if (owner[j] === selfId) return false;
        const qx = bx[j]! - ax[j]!;
        const qy = by[j]! - ay[j]!;
        const cross = rx * qy - ry * qx;
        if (Math.abs(cross) < 1e-9) return false;
        const cx = ax[j]! - a.x;
        const cy = ay[j]! - a.y;
        const t = (cx * qy - cy * qx) / cross;
        const u = (cx * ry - cy * rx) / cross;
        if (t > 0.03 && t < 0.97 && u > 0.03 && u < 0.97) ts.push(t);
        return false;
      });
      if (ts.length > 1) ts.sort((p, q) => p - q);
    }
    out.push(ts);
  }
  return out;
}

/**
 * The crossings of every segment of the board in one pass: each crossing pair is found once and
 * noted on both segments. Horizontal segments never cross horizontal ones, nor vertical ones
 * vertical, so only the segments that are not vertical look for partners, and a horizontal one
 * looks only at partners that are not horizontal; elbow routes, made of such segments, need about
 * half the searches of asking every segment.
 */
function allCrossings(index: RouteIndex): number[][] {
  const { tree, ax, ay, bx, by, owner } = index;
  const n = owner.length;
  const out: number[][] = Array.from({ length: n }, () => []);
  if (!tree) return out;
  const kind = new Uint8Array(n); // 0 other, 1 horizontal, 2 vertical
  for (let i = 0; i < n; i++) kind[i] = ay[i] === by[i] ? 1 : ax[i] === bx[i] ? 2 : 0;
  for (let i = 0; i < n; i++) {
    const ki = kind[i]!;
    if (ki === 2) continue;
    tree.search(Math.min(ax[i]!, bx[i]!), Math.min(ay[i]!, by[i]!), Math.max(ax[i]!, bx[i]!), Math.max(ay[i]!, by[i]!), (j) => {
      const kj = kind[j]!;
      // Each pair once: a horizontal segment finds the vertical and other ones, an other one finds the
      // vertical ones and the others after it.
      if (kj === 1 || (kj === 0 && ki === 0 && j <= i) || owner[j] === owner[i]) return false;
      const hit = meet(index, i, j);
      if (hit) {
        out[i]!.push(hit[0]);
        out[j]!.push(hit[1]);
      }
      return false;
    });
  }
  for (const ts of out) if (ts.length > 1) ts.sort((p, q) => p - q);
  return out;
}

/** The crossings along each segment of a connector in the index, from the board's one pass (kept on the index). */
function indexedCrossings(id: string, index: RouteIndex): number[][] | null {
  const first = index.firstSegment.get(id);
  const pts = index.polylines.get(id);
  if (first === undefined || !pts) return null;
  index.crossings ??= allCrossings(index);
  return index.crossings.slice(first, first + pts.length - 1);
}

/** The connector's path with a half-circle hop at every crossing; the plain path when nothing crosses. */
export function lineJumpPath(connector: CanvasObject, byId: ObjectMap, index?: RouteIndex): string {
  // Alone, the connector asks the index for its own crossings; with a shared index (a whole board
  // drawn), one pass finds every crossing once.
  const shared = index !== undefined;
  index ??= buildRouteIndex(byId);
  const pts = index.polylines.get(connector.id) ?? connectorPolyline(connector, byId);
  if (pts.length < 2) return connectorPath(connector, byId).path;
  const perSegment = (shared ? indexedCrossings(connector.id, index) : null) ?? crossings(pts, connector.id, index);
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
