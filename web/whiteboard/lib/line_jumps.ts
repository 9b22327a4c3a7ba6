/**
 * Line jumps: a connector with `lineJumps` set hops with a half circle over every other visible
 * connector it crosses. A pass over a whole board finds the crossings of its horizontal and
 * vertical segments (all there is of elbow routes) with one sweep from top to bottom; the other
 * segments (straight and curved routes) ask a spatial index over all segments, so either way only
 * segments whose boxes meet are compared.
 */
import Flatbush from 'flatbush';
import { LINE_JUMP_RADIUS, num } from './geometry';
import { connectorPath, connectorPolyline, hasBrokenEnd, isConnector, polylinePath, routingOf } from './routing';
import type { CanvasObject, ObjectMap, Point } from './types';

/** Every segment of every connector that others jump over. */
export interface RouteIndex {
  /** Segment i runs from (ax[i], ay[i]) to (bx[i], by[i]) and belongs to connector number owner[i]. */
  ax: Float64Array;
  ay: Float64Array;
  bx: Float64Array;
  by: Float64Array;
  owner: Int32Array;
  polylines: Map<string, Point[]>;
  /** The index of each connector's first segment; its segments follow in order. */
  firstSegment: Map<string, number>;
  /** The spatial index over all segments, built on first use (a pass over elbow routes alone never needs it). */
  tree?: Flatbush | null;
  /** Crossing parameters of every segment, worked out on first use for the whole board. */
  crossings?: Crossings;
}

/**
 * Crossings as one flat list: those of segment i are `ts[start[i]]` up to `ts[start[i + 1]]`,
 * ascending, as parameters along the segment.
 */
interface Crossings {
  start: Int32Array;
  ts: Float64Array;
}

/** A connector that others can jump over: not hidden, every named end object present and visible. */
function crossable(o: CanvasObject, byId: ObjectMap): boolean {
  return isConnector(o) && !o.hidden && !hasBrokenEnd(o, byId);
}

/** Gathers the routes of all crossable connectors of the board. */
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
  const owner = new Int32Array(count);
  const firstSegment = new Map<string, number>();
  let i = 0;
  let connector = 0;
  for (const [id, pts] of polylines) {
    firstSegment.set(id, i);
    for (let k = 1; k < pts.length; k++, i++) {
      const a = pts[k - 1]!;
      const b = pts[k]!;
      ax[i] = a.x; ay[i] = a.y; bx[i] = b.x; by[i] = b.y; owner[i] = connector;
    }
    connector++;
  }
  return { ax, ay, bx, by, owner, polylines, firstSegment };
}

function treeOf(index: RouteIndex): Flatbush | null {
  if (index.tree !== undefined) return index.tree;
  const { ax, ay, bx, by } = index;
  const n = ax.length;
  const tree = n > 0 ? new Flatbush(n) : null;
  for (let i = 0; i < n; i++) tree!.add(Math.min(ax[i]!, bx[i]!), Math.min(ay[i]!, by[i]!), Math.max(ax[i]!, bx[i]!), Math.max(ay[i]!, by[i]!));
  tree?.finish();
  return (index.tree = tree);
}

/** Sorts `ts[from]` up to `ts[to]` in place: an insertion sort, as a segment has few crossings. */
function sortRun(ts: Float64Array | number[], from: number, to: number) {
  for (let a = from + 1; a < to; a++) {
    const v = ts[a]!;
    let b = a - 1;
    while (b >= from && ts[b]! > v) {
      ts[b + 1] = ts[b]!;
      b--;
    }
    ts[b + 1] = v;
  }
}

/** The crossings along each segment of `pts` against the other connectors of the index. */
function crossings(pts: readonly Point[], selfId: string, index: RouteIndex): Crossings {
  const tree = treeOf(index);
  const { ax, ay, bx, by, owner } = index;
  const first = index.firstSegment.get(selfId);
  const self = first === undefined ? -1 : owner[first]!;
  const start = new Int32Array(pts.length);
  const found: number[] = [];
  for (let k = 1; k < pts.length; k++) {
    const a = pts[k - 1]!;
    const b = pts[k]!;
    const from = found.length;
    if (tree) {
      const rx = b.x - a.x;
      const ry = b.y - a.y;
      tree.search(Math.min(a.x, b.x), Math.min(a.y, b.y), Math.max(a.x, b.x), Math.max(a.y, b.y), (j) => {
        if (owner[j] === self) return false;
        const qx = bx[j]! - ax[j]!;
        const qy = by[j]! - ay[j]!;
        const cross = rx * qy - ry * qx;
        if (Math.abs(cross) < 1e-9) return false;
        const cx = ax[j]! - a.x;
        const cy = ay[j]! - a.y;
        const t = (cx * qy - cy * qx) / cross;
        const u = (cx * ry - cy * rx) / cross;
        if (t > 0.03 && t < 0.97 && u > 0.03 && u < 0.97) found.push(t);
        return false;
      });
    }
    sortRun(found, from, found.length);
    start[k] = found.length;
  }
  return { start, ts: Float64Array.from(found) };
}

const OTHER = 0;
const HORIZONTAL = 1;
const VERTICAL = 2;

/** The first place among the ascending `xs[0]` up to `xs[count]` whose value is not below x. */
function bound(xs: Float64Array, count: number, x: number): number {
  let lo = 0;
  let hi = count;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (xs[mid]! < x) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

/**
 * `items` ordered by their `key` entries, ascending, equal keys in their given order: the keys are
 * sorted as plain numbers (with a comparison callback the three sorts of a pass cost as much as
 * the sweep itself) and each item then goes to the first free place of its key.
 */
function orderBy(items: readonly number[], key: Float64Array): Int32Array {
  const m = items.length;
  const sorted = new Float64Array(m);
  for (let k = 0; k < m; k++) sorted[k] = key[items[k]!]!;
  sorted.sort();
  const taken = new Int32Array(m);
  const out = new Int32Array(m);
  for (const item of items) {
    const at = bound(sorted, m, key[item]!);
    out[at + taken[at]!++] = item;
  }
  return out;
}

/**
 * The crossings of every segment of the board in one pass: each crossing pair is found once and
 * noted on both segments. Horizontal segments never cross horizontal ones, nor vertical ones
 * vertical. Horizontal against vertical is a sweep from top to bottom: the vertical segments that
 * span the current height are kept ordered by x, so each horizontal segment reads just those
 * within its own x range. Segments that are neither (and any with a coordinate that is not a
 * finite number, which crosses nothing) search the spatial index for every other kind of partner
 * and for the others after them. The hits go into flat typed arrays and are sorted into place per
 * segment afterwards, so a pass allocates a few arrays, not one per segment, search or hit.
 */
function allCrossings(index: RouteIndex): Crossings {
  const { ax, ay, bx, by, owner } = index;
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
  /** Segment i against segment j (of another connector): notes the crossing on both when they cross. */
  const meet = (i: number, j: number) => {
    const x0 = ax[i]!;
    const y0 = ay[i]!;
    const rx = bx[i]! - x0;
    const ry = by[i]! - y0;
    const qx = bx[j]! - ax[j]!;
    const qy = by[j]! - ay[j]!;
    const cross = rx * qy - ry * qx;
    if (Math.abs(cross) < 1e-9) return;
    const cx = ax[j]! - x0;
    const cy = ay[j]! - y0;
    const t = (cx * qy - cy * qx) / cross;
    const u = (cx * ry - cy * rx) / cross;
    if (t > 0.03 && t < 0.97 && u > 0.03 && u < 0.97) {
      note(i, t);
      note(j, u);
    }
  };

  const kind = new Uint8Array(n);
  const horizontal: number[] = [];
  const vertical: number[] = [];
  const other: number[] = [];
  for (let i = 0; i < n; i++) {
    const finite = Number.isFinite(ax[i]) && Number.isFinite(ay[i]) && Number.isFinite(bx[i]) && Number.isFinite(by[i]);
    kind[i] = !finite ? OTHER : ay[i] === by[i] ? HORIZONTAL : ax[i] === bx[i] ? VERTICAL : OTHER;
    (kind[i] === HORIZONTAL ? horizontal : kind[i] === VERTICAL ? vertical : other).push(i);
  }

  if (horizontal.length > 0 && vertical.length > 0) {
    const top = new Float64Array(n);
    const bottom = new Float64Array(n);
    for (const j of vertical) {
      top[j] = Math.min(ay[j]!, by[j]!);
      bottom[j] = Math.max(ay[j]!, by[j]!);
    }
    const byHeight = orderBy(horizontal, ay);
    const byTop = orderBy(vertical, top);
    const byBottom = orderBy(vertical, bottom);
    // The vertical segments spanning the current height, ascending by x.
    const live = new Int32Array(vertical.length);
    const liveX = new Float64Array(vertical.length);
    let count = 0;
    let opened = 0;
    let closed = 0;
    for (const i of byHeight) {
      const y = ay[i]!;
      for (; opened < byTop.length && top[byTop[opened]!]! <= y; opened++) {
        const j = byTop[opened]!;
        const x = ax[j]!;
        let at = count++;
        for (; at > 0 && liveX[at - 1]! > x; at--) {
          live[at] = live[at - 1]!;
          liveX[at] = liveX[at - 1]!;
        }
        live[at] = j;
        liveX[at] = x;
      }
      for (; closed < byBottom.length && bottom[byBottom[closed]!]! < y; closed++) {
        const j = byBottom[closed]!;
        let at = bound(liveX, count, ax[j]!);
        while (live[at] !== j) at++;
        for (count--; at < count; at++) {
          live[at] = live[at + 1]!;
          liveX[at] = liveX[at + 1]!;
        }
      }
      const right = Math.max(ax[i]!, bx[i]!);
      for (let k = bound(liveX, count, Math.min(ax[i]!, bx[i]!)); k < count && liveX[k]! <= right; k++) {
        const j = live[k]!;
        if (owner[j] !== owner[i]) meet(i, j);
      }
    }
  }

  const tree = other.length > 0 ? treeOf(index) : null;
  if (tree) {
    for (const i of other) {
      tree.search(Math.min(ax[i]!, bx[i]!), Math.min(ay[i]!, by[i]!), Math.max(ax[i]!, bx[i]!), Math.max(ay[i]!, by[i]!), (j) => {
        // Each pair once: the horizontal and vertical partners, and the other ones after this one.
        if ((kind[j] === OTHER && j <= i) || owner[j] === owner[i]) return false;
        meet(i, j);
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
  for (let i = 0; i < n; i++) sortRun(ts, start[i]!, start[i + 1]!);
  return { start, ts };
}

/** The connector's path with a half-circle hop at every crossing; the plain path when nothing crosses. */
export function lineJumpPath(connector: CanvasObject, byId: ObjectMap, index?: RouteIndex): string {
  // Alone, the connector asks the index for its own crossings; with a shared index (a whole board
  // drawn), one pass finds every crossing once.
  const shared = index !== undefined;
  index ??= buildRouteIndex(byId);
  const pts = index.polylines.get(connector.id) ?? connectorPolyline(connector, byId);
  if (pts.length < 2) return connectorPath(connector, byId).path;
  const first = shared ? index.firstSegment.get(connector.id) : undefined;
  const { start, ts } = first !== undefined ? (index.crossings ??= allCrossings(index)) : crossings(pts, connector.id, index);
  // Segment k of the route (from 1) has its crossings in ts[start[from + k - 1]] up to ts[start[from + k]].
  const from = first ?? 0;
  if (start[from] === start[from + pts.length - 1]) {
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
      for (let c = start[from + k - 1]!; c < start[from + k]!; c++) {
        const t = ts[c]!;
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
