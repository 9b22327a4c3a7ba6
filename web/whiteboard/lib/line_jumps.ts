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
  crossings?: BoardCrossings;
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
 * The crossings of every segment of the board, as one flat list: those of segment i are
 * `ts[start[i]]` up to `ts[start[i + 1]]`, ascending, as parameters along the segment.
 */
interface BoardCrossings {
  start: Int32Array;
  ts: Float64Array;
}

const NO_CROSSINGS: readonly number[] = Object.freeze([]) as readonly number[];

/**
 * The crossings of every segment of the board in one pass: each crossing pair is found once and
 * noted on both segments. Horizontal segments never cross horizontal ones, nor vertical ones
 * vertical, so only the segments that are not vertical look for partners, and a horizontal one
 * looks only at partners that are not horizontal; elbow routes, made of such segments, need about
 * half the searches of asking every segment. The hits go into flat typed arrays and are sorted into
 * place per segment afterwards, so a pass allocates a few arrays, not one per segment and hit.
 */
function allCrossings(index: RouteIndex): BoardCrossings {
  const { tree, ax, ay, bx, by, owner } = index;
  const n = owner.length;
  let hitSegment = new Int32Array(1024);
  let hitT = new Float64Array(1024);
  let hits = 0;
  const note = (segment: number, t: number) => {
    if (hits === hitSegment.length) {
      const segments = new Int32Array(hits * 2);
      segments.set(hitSegment);
      hitSegment = segments;
      const ts = new Float64Array(hits * 2);
      ts.set(hitT);
      hitT = ts;
    }
    hitSegment[hits] = segment;
    hitT[hits] = t;
    hits++;
  };
  if (tree) {
    const kind = new Uint8Array(n); // 0 other, 1 horizontal, 2 vertical
    for (let i = 0; i < n; i++) kind[i] = ay[i] === by[i] ? 1 : ax[i] === bx[i] ? 2 : 0;
    for (let i = 0; i < n; i++) {
      const ki = kind[i]!;
      if (ki === 2) continue;
      const x0 = ax[i]!;
      const y0 = ay[i]!;
      const rx = bx[i]! - x0;
      const ry = by[i]! - y0;
      tree.search(Math.min(x0, bx[i]!), Math.min(y0, by[i]!), Math.max(x0, bx[i]!), Math.max(y0, by[i]!), (j) => {
        const kj = kind[j]!;
        // Each pair once: a horizontal segment finds the vertical and other ones, an other one finds the
        // vertical ones and the others after it.
        if (kj === 1 || (kj === 0 && ki === 0 && j <= i) || owner[j] === owner[i]) return false;
        const qx = bx[j]! - ax[j]!;
        const qy = by[j]! - ay[j]!;
        const cross = rx * qy - ry * qx;
        if (Math.abs(cross) < 1e-9) return false;
        const cx = ax[j]! - x0;
        const cy = ay[j]! - y0;
        const t = (cx * qy - cy * qx) / cross;
        const u = (cx * ry - cy * rx) / cross;
        if (t > 0.03 && t < 0.97 && u > 0.03 && u < 0.97) {
          note(i, t);
          note(j, u);
        }
        return false;
      });
    }
  }
  const start = new Int32Array(n + 1);
  for (let k = 0; k < hits; k++) start[hitSegment[k]! + 1]!++;
  for (let i = 0; i < n; i++) start[i + 1]! += start[i]!;
  const next = start.slice(0, n);
  const ts = new Float64Array(hits);
  for (let k = 0; k < hits; k++) ts[next[hitSegment[k]!]!++] = hitT[k]!;
  // Few crossings per segment: an insertion sort of each run.
  for (let i = 0; i < n; i++) {
    for (let a = start[i]! + 1; a < start[i + 1]!; a++) {
      const v = ts[a]!;
      let b = a - 1;
      while (b >= start[i]! && ts[b]! > v) {
        ts[b + 1] = ts[b]!;
        b--;
      }
      ts[b + 1] = v;
    }
  }
  return { start, ts };
}

/** The crossings along each segment of a connector in the index, from the board's one pass (kept on the index). */
function indexedCrossings(id: string, index: RouteIndex): (readonly number[])[] | null {
  const first = index.firstSegment.get(id);
  const pts = index.polylines.get(id);
  if (first === undefined || !pts) return null;
  const { start, ts } = (index.crossings ??= allCrossings(index));
  const out: (readonly number[])[] = [];
  for (let k = first; k < first + pts.length - 1; k++) {
    out.push(start[k] === start[k + 1] ? NO_CROSSINGS : Array.from(ts.subarray(start[k]!, start[k + 1]!)));
  }
  return out;
}

/** The connector's path with a half-circle hop at every crossing; the plain path when nothing crosses. */
export function lineJumpPath(connector: CanvasObject, byId: ObjectMap, index?: RouteIndex): string {
  // Alone, the connector asks the index for its own crossings; with a shared index (a whole board
  // drawn), one pass finds every crossing once.
  const shared = index !== undefined;
  index ??= buildRouteIndex(byId);
  const pts = index.polylines.get(connector.id) ?? connectorPolyline(connector, byId);
  if (pts.length < 2) return connectorPath(connector, byId).path;
  const perSegment: (readonly number[])[] = (shared ? indexedCrossings(connector.id, index) : null) ?? crossings(pts, connector.id, index);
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
