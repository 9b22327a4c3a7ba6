/**
 * Connector routing: where the ends sit, the straight, elbow and curved routes, the route as points
 * and as path text, its length, bounds and distance to a point, and the caps of its ends.
 */
import {
  CURVE_MAX, CURVE_MIN, CURVE_SAMPLES, ELBOW_STUB, SIDE_DIRECTIONS, boundsOfPoints, connectorSide, isSide, num,
  objectCentre, penPoints, rectOf, sideEndPoint,
} from './geometry';
import type { Anchor, CanvasObject, ObjectMap, Point, Rect, Side, StyleMap } from './types';

export type Routing = 'straight' | 'elbow' | 'curved';
export type ConnectorCap = 'none' | 'arrow' | 'filled' | 'stealth' | 'diamond' | 'circle' | 'square';

export interface ConnectorEnds {
  start: Point;
  end: Point;
  startObj: CanvasObject | null;
  endObj: CanvasObject | null;
  startSide: Side | null;
  endSide: Side | null;
}

const CAPS: readonly ConnectorCap[] = ['none', 'arrow', 'filled', 'stealth', 'diamond', 'circle', 'square'];

/** "CONNECTOR" and "ARROW": the objects that routing and the delete cascade treat as connectors. */
export function isConnector(object: Pick<CanvasObject, 'type'>): boolean {
  return object.type === 'CONNECTOR' || object.type === 'ARROW';
}

export function routingOf(connector: Pick<CanvasObject, 'style'>): Routing {
  const r = connector.style?.routing;
  return r === 'elbow' || r === 'curved' ? r : 'straight';
}

function idField(meta: Record<string, unknown>, key: string): string | null {
  const v = meta[key];
  return typeof v === 'string' && v !== '' ? v : null;
}

function pointField(meta: Record<string, unknown>, key: string): Point | null {
  const v = meta[key] as Point | undefined;
  return v && typeof v === 'object' && Number.isFinite(v.x) && Number.isFinite(v.y) ? { x: v.x, y: v.y } : null;
}

export function startObjectIdOf(connector: Pick<CanvasObject, 'metadata'>): string | null {
  return idField(connector.metadata ?? {}, 'startObjectId');
}

export function endObjectIdOf(connector: Pick<CanvasObject, 'metadata'>): string | null {
  return idField(connector.metadata ?? {}, 'endObjectId');
}

/** True when an end names an object that is missing or hidden: such a connector is neither drawn nor hit. */
export function hasBrokenEnd(connector: CanvasObject, byId: ObjectMap): boolean {
  for (const id of [startObjectIdOf(connector), endObjectIdOf(connector)]) {
    if (id === null) continue;
    const o = byId.get(id);
    if (!o || o.hidden) return true;
  }
  return false;
}

function visible(byId: ObjectMap, id: string | null): CanvasObject | null {
  if (id === null) return null;
  const o = byId.get(id);
  return o && !o.hidden ? o : null;
}

const NO_POINT: Point = { x: 0, y: 0 };

/** Where a connector's two ends sit, and the sides of the objects they attach to. */
export function connectorEnds(connector: CanvasObject, byId: ObjectMap): ConnectorEnds {
  const meta = connector.metadata ?? {};
  const startObj = visible(byId, idField(meta, 'startObjectId'));
  const endObj = visible(byId, idField(meta, 'endObjectId'));
  let start = startObj ? NO_POINT : pointField(meta, 'startPoint') ?? { x: connector.x, y: connector.y };
  let end = endObj
    ? objectCentre(endObj)
    : pointField(meta, 'endPoint') ?? { x: connector.x + connector.width, y: connector.y + connector.height };
  let startSide: Side | null = null;
  let endSide: Side | null = null;
  if (startObj) {
    startSide = connectorSide(startObj, end, meta.startAnchor as Anchor | undefined);
    start = sideEndPoint(startObj, startSide);
  }
  if (endObj) {
    endSide = connectorSide(endObj, start, meta.endAnchor as Anchor | undefined);
    end = sideEndPoint(endObj, endSide);
  }
  return { start, end, startObj, endObj, startSide, endSide };
}

function sgn(v: number): number {
  return Math.abs(v) < 0.5 ? 0 : Math.sign(v);
}

const horizontal = (side: Side) => side === 'e' || side === 'w';

/** The corner points of an elbow route between s and e leaving and entering by the given sides. */
export function elbowRoute(s: Point, e: Point, startSide?: Anchor | null, endSide?: Anchor | null): Point[] {
  const ss = isSide(startSide) ? startSide : null;
  const es = isSide(endSide) ? endSide : null;
  const mx = (s.x + e.x) / 2;
  const my = (s.y + e.y) / 2;
  const K = ELBOW_STUB;
  if (ss && es) {
    const ds = SIDE_DIRECTIONS[ss];
    const de = SIDE_DIRECTIONS[es];
    if (horizontal(ss) && horizontal(es)) {
      if (sgn(mx - s.x) === ds.x && sgn(e.x - mx) === -de.x) return [s, { x: mx, y: s.y }, { x: mx, y: e.y }, e];
      const a = s.x + ds.x * K;
      const b = e.x + de.x * K;
      return [s, { x: a, y: s.y }, { x: a, y: my }, { x: b, y: my }, { x: b, y: e.y }, e];
    }
    if (!horizontal(ss) && !horizontal(es)) {
      if (sgn(my - s.y) === ds.y && sgn(e.y - my) === -de.y) return [s, { x: s.x, y: my }, { x: e.x, y: my }, e];
      const a = s.y + ds.y * K;
      const b = e.y + de.y * K;
      return [s, { x: s.x, y: a }, { x: mx, y: a }, { x: mx, y: b }, { x: e.x, y: b }, e];
    }
    if (horizontal(ss)) {
      if (sgn(e.x - s.x) === ds.x && sgn(e.y - s.y) === -de.y) return [s, { x: e.x, y: s.y }, e];
      const a = s.x + ds.x * K;
      const b = e.y + de.y * K;
      return [s, { x: a, y: s.y }, { x: a, y: b }, { x: e.x, y: b }, e];
    }
    if (sgn(e.y - s.y) === ds.y && sgn(e.x - s.x) === -de.x) return [s, { x: s.x, y: e.y }, e];
    const a = s.y + ds.y * K;
    const b = e.x + de.x * K;
    return [s, { x: s.x, y: a }, { x: b, y: a }, { x: b, y: e.y }, e];
  }
  if (ss) {
    const ds = SIDE_DIRECTIONS[ss];
    if (horizontal(ss)) {
      if (sgn(e.x - s.x) === ds.x) return [s, { x: e.x, y: s.y }, e];
      const a = s.x + ds.x * K;
      return [s, { x: a, y: s.y }, { x: a, y: e.y }, e];
    }
    if (sgn(e.y - s.y) === ds.y) return [s, { x: s.x, y: e.y }, e];
    const a = s.y + ds.y * K;
    return [s, { x: s.x, y: a }, { x: e.x, y: a }, e];
  }
  if (es) {
    const de = SIDE_DIRECTIONS[es];
    if (horizontal(es)) {
      if (sgn(e.x - s.x) === -de.x) return [s, { x: s.x, y: e.y }, e];
      const b = e.x + de.x * K;
      return [s, { x: b, y: s.y }, { x: b, y: e.y }, e];
    }
    if (sgn(e.y - s.y) === -de.y) return [s, { x: e.x, y: s.y }, e];
    const b = e.y + de.y * K;
    return [s, { x: s.x, y: b }, { x: e.x, y: b }, e];
  }
  return Math.abs(e.x - s.x) >= Math.abs(e.y - s.y)
    ? [s, { x: mx, y: s.y }, { x: mx, y: e.y }, e]
    : [s, { x: s.x, y: my }, { x: e.x, y: my }, e];
}

/** The control distance of a curve between ends `distance` apart. */
export function curveStrength(distance: number): number {
  return Math.min(CURVE_MAX, Math.max(CURVE_MIN, distance / 2));
}

function leaving(obj: CanvasObject | null, from: Point, other: Point): Point {
  if (obj) {
    const c = objectCentre(obj);
    const dx = from.x - c.x;
    const dy = from.y - c.y;
    const len = Math.hypot(dx, dy);
    if (len > 0.001) return { x: dx / len, y: dy / len };
  }
  return { x: other.x - from.x < 0 ? -1 : 1, y: 0 };
}

/** The two control points of a curved route. */
export function curveControls(ends: Pick<ConnectorEnds, 'start' | 'end' | 'startObj' | 'endObj'>): [Point, Point] {
  const { start, end } = ends;
  const k = curveStrength(Math.hypot(end.x - start.x, end.y - start.y));
  const ds = leaving(ends.startObj, start, end);
  const de = leaving(ends.endObj, end, start);
  return [
    { x: start.x + ds.x * k, y: start.y + ds.y * k },
    { x: end.x + de.x * k, y: end.y + de.y * k },
  ];
}

function bezierPoint(p0: Point, c1: Point, c2: Point, p1: Point, t: number): Point {
  const u = 1 - t;
  const a = u * u * u;
  const b = 3 * u * u * t;
  const c = 3 * u * t * t;
  const d = t * t * t;
  return { x: a * p0.x + b * c1.x + c * c2.x + d * p1.x, y: a * p0.y + b * c1.y + c * c2.y + d * p1.y };
}

export function polylinePath(points: readonly Point[]): string {
  let d = '';
  for (let i = 0; i < points.length; i++) d += `${i === 0 ? 'M' : ' L'}${num(points[i]!.x)} ${num(points[i]!.y)}`;
  return d;
}

/** The route as vector path text, with its two ends. */
export function connectorPath(connector: CanvasObject, byId: ObjectMap): { path: string; start: Point; end: Point } {
  const ends = connectorEnds(connector, byId);
  const { start, end } = ends;
  const routing = routingOf(connector);
  if (routing === 'elbow') return { path: polylinePath(elbowRoute(start, end, ends.startSide, ends.endSide)), start, end };
  if (routing === 'curved') {
    const [c1, c2] = curveControls(ends);
    const path = `M${num(start.x)} ${num(start.y)} C${num(c1.x)} ${num(c1.y)} ${num(c2.x)} ${num(c2.y)} ${num(end.x)} ${num(end.y)}`;
    return { path, start, end };
  }
  return { path: polylinePath([start, end]), start, end };
}

/** The route as points: the elbow's corners, 17 samples of a curve, or the two ends of a straight line. */
export function connectorPolyline(connector: CanvasObject, byId: ObjectMap): Point[] {
  const ends = connectorEnds(connector, byId);
  const routing = routingOf(connector);
  if (routing === 'elbow') return elbowRoute(ends.start, ends.end, ends.startSide, ends.endSide);
  if (routing === 'curved') {
    const [c1, c2] = curveControls(ends);
    const out: Point[] = [];
    for (let i = 0; i <= CURVE_SAMPLES; i++) out.push(bezierPoint(ends.start, c1, c2, ends.end, i / CURVE_SAMPLES));
    return out;
  }
  return [ends.start, ends.end];
}

/** The point at half the route's length. */
export function routeMidpoint(connector: CanvasObject, byId: ObjectMap): Point {
  const pts = connectorPolyline(connector, byId);
  if (pts.length < 2) return objectCentre(connector);
  let total = 0;
  for (let i = 1; i < pts.length; i++) total += Math.hypot(pts[i]!.x - pts[i - 1]!.x, pts[i]!.y - pts[i - 1]!.y);
  let left = total / 2;
  for (let i = 1; i < pts.length; i++) {
    const a = pts[i - 1]!;
    const b = pts[i]!;
    const len = Math.hypot(b.x - a.x, b.y - a.y);
    if (len >= left && len > 0) return { x: a.x + ((b.x - a.x) * left) / len, y: a.y + ((b.y - a.y) * left) / len };
    left -= len;
  }
  return pts[pts.length - 1]!;
}

/** The rectangle around a pen stroke's points or a connector's route; the object's own when there are none. */
export function routeBounds(object: CanvasObject, byId: ObjectMap): Rect {
  const pts = object.type === 'PEN' ? penPoints(object) : connectorPolyline(object, byId);
  return boundsOfPoints(pts) ?? rectOf(object);
}

/** Updates of the stored rectangles of connectors attached to `ids` whose route moved by more than 0.5. */
export function remeasureAttachedConnectors(
  objectsById: ObjectMap,
  ids: Iterable<string>,
): { id: string; x: number; y: number; width: number; height: number }[] {
  const touched = new Set(ids);
  const out: { id: string; x: number; y: number; width: number; height: number }[] = [];
  if (touched.size === 0) return out;
  for (const o of objectsById.values()) {
    if (!isConnector(o)) continue;
    const s = startObjectIdOf(o);
    const e = endObjectIdOf(o);
    if (!(s !== null && touched.has(s)) && !(e !== null && touched.has(e))) continue;
    const r = routeBounds(o, objectsById);
    if (Math.abs(r.x - o.x) > 0.5 || Math.abs(r.y - o.y) > 0.5 || Math.abs(r.w - o.width) > 0.5 || Math.abs(r.h - o.height) > 0.5) {
      out.push({ id: o.id, x: r.x, y: r.y, width: r.w, height: r.h });
    }
  }
  return out;
}

export function distanceToSegment(p: Point, a: Point, b: Point): number {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const len2 = dx * dx + dy * dy;
  const t = len2 === 0 ? 0 : Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2));
  return Math.hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

export function distanceToPolyline(pts: readonly Point[], p: Point): number {
  if (pts.length === 1) return Math.hypot(p.x - pts[0]!.x, p.y - pts[0]!.y);
  let best = Infinity;
  for (let i = 1; i < pts.length; i++) best = Math.min(best, distanceToSegment(p, pts[i - 1]!, pts[i]!));
  return best;
}

/** The least distance from p to the route. */
export function distanceToRoute(connector: CanvasObject, byId: ObjectMap, p: Point): number {
  return distanceToPolyline(connectorPolyline(connector, byId), p);
}

/** The cap of one end: the explicit cap, else the older arrow booleans (a new connector: a filled end). */
export function connectorCap(style: StyleMap | undefined, end: 'start' | 'end'): ConnectorCap {
  const s = style ?? {};
  const explicit = s[end === 'start' ? 'startCap' : 'endCap'];
  if (CAPS.includes(explicit as ConnectorCap)) return explicit as ConnectorCap;
  if (end === 'end') return s.endArrow === false ? 'none' : 'filled';
  return s.startArrow === true ? 'filled' : 'none';
}

/** The path of a connector being dragged out, before it exists. */
export function previewConnectorPath(
  start: Point,
  end: Point,
  routing: Routing = 'elbow',
  startObj?: CanvasObject | null,
  sides?: { start?: Anchor | null; end?: Anchor | null },
): string {
  if (routing === 'elbow') return polylinePath(elbowRoute(start, end, sides?.start, sides?.end));
  if (routing === 'curved') {
    const k = curveStrength(Math.hypot(end.x - start.x, end.y - start.y));
    const d = leaving(startObj ?? null, start, end);
    const c1 = { x: start.x + d.x * k, y: start.y + d.y * k };
    const c2 = { x: end.x + (start.x > end.x ? k : -k), y: end.y };
    return `M${num(start.x)} ${num(start.y)} C${num(c1.x)} ${num(c1.y)} ${num(c2.x)} ${num(c2.y)} ${num(end.x)} ${num(end.y)}`;
  }
  return polylinePath([start, end]);
}
